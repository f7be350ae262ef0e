#!/usr/bin/env bash
# The main job: installs what is missing, builds, and runs a round trip of a sample file through the
# host's command line: import, then export as AUTOSAR 4.0; the output is checked against the 4.0.3
# schema with xmllint, and the script says so when it cannot check.
#   scripts/run.sh [ARXML file]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"

shared="$root/../shared"
[ -d "$shared/samples" ] || shared=/work/shared
input="${1:-$shared/samples/cogu-autosar-master/examples/xml/port_interface/data/sender_receiver_interface.arxml}"
[ -f "$input" ] || input=$(ls "$shared"/samples/cogu-autosar-0.4/tests/arxml/*.arxml | head -n 1)

out_dir="$root/build/roundtrip"
mkdir -p "$out_dir"
output="$out_dir/$(basename "$input")"
# Prints "wrote <file>" for each file written.
"$root/build/platform/host/arxml-host" roundtrip "$input" -o "$output"

schema="$shared/schemas/4.0.3/AUTOSAR_4-0-3.xsd"
if ! command -v xmllint >/dev/null 2>&1; then
  echo "schema check skipped: xmllint not found (install libxml2-utils)"
elif [ ! -f "$schema" ]; then
  echo "schema check skipped: no schema at $schema"
else
  xmllint --noout --schema "$schema" "$output"
fi
