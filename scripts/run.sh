#!/usr/bin/env bash
# The main job: installs what is missing, builds, and runs a round trip of a sample file through the
# host's command line: import, then export as AUTOSAR 4.0; the output is checked against the 4.0.3
# schema with xmllint, and the script says so when it cannot check. It prints how many elements were
# read and written and how many of the input's texts and attribute values the output kept.
#   scripts/run.sh [ARXML file]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"

# The shared samples and schemas: beside the checkout, or where QUARRIN_SHARED_DIR says.
shared="${QUARRIN_SHARED_DIR:-$root/../shared}"
if [ -z "${1:-}" ] && [ ! -d "$shared/samples" ]; then
  echo "run.sh: no samples folder at $shared/samples; put the shared folder beside the checkout," >&2
  echo "        set QUARRIN_SHARED_DIR, or name an ARXML file" >&2
  exit 2
fi
[ -d "$shared" ] && shared=$(cd "$shared" && pwd)
input="${1:-$shared/samples/cogu-autosar-master/examples/xml/port_interface/data/sender_receiver_interface.arxml}"
[ -f "$input" ] || input=$(ls "$shared"/samples/cogu-autosar-0.4/tests/arxml/*.arxml | head -n 1)

out_dir="$root/build/roundtrip"
mkdir -p "$out_dir"
output="$out_dir/$(basename "$input")"
# Prints "wrote <file>" for each file written.
"$root/build/tools/arxml-host/arxml-host" roundtrip "$input" -o "$output"

# How much of the input came back: the elements of both files, and the texts and attribute values of
# the input that the output holds (the fidelity tool; its missing list is not shown).
count_elements() {
  python3 -c 'import sys, xml.etree.ElementTree as ET
print(sum(1 for event, el in ET.iterparse(sys.argv[1], events=("start",))))' "$1"
}
echo "elements: $(count_elements "$input") read from $input, $(count_elements "$output") written"
fidelity="$shared/tools/arxml-fidelity.py"
if [ -f "$fidelity" ]; then
  python3 "$fidelity" --show 0 "$input" "$output" | tail -n 1 | sed 's/$/ (texts and attribute values of the input found in the output)/' || true
else
  echo "fidelity check skipped: no $fidelity"
fi

schema="$shared/schemas/4.0.3/AUTOSAR_4-0-3.xsd"
if ! command -v xmllint >/dev/null 2>&1; then
  echo "schema check skipped: xmllint not found (install libxml2-utils)"
elif [ ! -f "$schema" ]; then
  echo "schema check skipped: no schema at $schema"
else
  xmllint --noout --schema "$schema" "$output"
fi
