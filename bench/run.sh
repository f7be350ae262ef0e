#!/usr/bin/env bash
# Builds the benchmark inputs and programs, then runs the XML reading benchmark on both inputs.
#   bench/run.sh [build-dir]          (default: <repo>/build)
# The same as `cmake --build <build-dir> --target bench`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="${1:-$root/build}"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$dir" --target bench-data bench_xml
"$dir/bench/bench_xml" "$dir/bench/data/synthetic_100mb.arxml" "$dir/bench/data/PortPrototypeBlueprint_x64.arxml"
