#!/usr/bin/env bash
# The main job: installs what is missing, builds, and runs the host's command line on a sample file.
#   scripts/run.sh [ARXML file]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"

shared="$root/../shared"
[ -d "$shared/samples" ] || shared=/work/shared
input="${1:-$shared/samples/cogu-autosar-master/examples/xml/port_interface/data/sender_receiver_interface.arxml}"
[ -f "$input" ] || input=$(ls "$shared"/samples/cogu-autosar-0.4/tests/arxml/*.arxml | head -n 1)

host="$root/build/platform/host/arxml-host"
if [ -x "$host" ]; then
  "$host" import "$input"
else
  # Until the host command line exists: a raw read of the file through the XML reader.
  "$root/build/bench/bench_xml" "$input"
fi
