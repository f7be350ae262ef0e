#!/usr/bin/env bash
# Builds the benchmark inputs (the bench-data target) and programs, then runs the XML reading
# benchmarks on the synthetic and the repeated specification input: the raw XML reader (bench_xml)
# and the XMI reader building a model (bench_serializer), which is what
# `cmake --build <build-dir> --target bench` runs; then the benchmarks below.
#   bench/run.sh [build-dir]          (default: <repo>/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="${1:-$root/build}"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$dir" --target bench-data bench_xml bench_serializer
data="$dir/bench/data"
"$dir/bench/bench_xml" "$data/synthetic_100mb.arxml" "$data/PortPrototypeBlueprint_x64.arxml"
"$dir/bench/bench_serializer" "$data/synthetic_100mb.arxml" "$data/PortPrototypeBlueprint_x64.arxml"
# The AUTOSAR 4.0 import of the inputs against the expat baseline, with the share of each phase
# of the read (bench_import).
cmake --build "$dir" --target bench_import
"$dir/bench/bench_import" "$data/synthetic_100mb.arxml" "$data/PortPrototypeBlueprint_x64.arxml" \
                          "$data/data_types_100mb.arxml" "$data/PortInterfaceBlueprint_x127.arxml" \
                          "$data/components_100mb.arxml" "$data/ComponentData_x2900.arxml"
# Variant handling: the 100 MB file of system constants, value sets, predefined variants, variation
# points and proxies, and one behaviour with 200 and with 20 000 proxies (time per proxy).
"$dir/bench/bench_import" "$data/variants_100mb.arxml" "$data/proxies_200.arxml" "$data/proxies_20000.arxml"
# RTE events: the 100 MB file of behaviours rich in events, and one behaviour with 200 and with
# 20 000 events (time per event).
"$dir/bench/bench_import" "$data/events_100mb.arxml" "$data/events_200.arxml" "$data/events_20000.arxml"
# Access points: the 100 MB file of runnables with access points of every kind, and one component
# with 200 and with 20 000 access points (time per access).
"$dir/bench/bench_import" "$data/accesses_100mb.arxml" "$data/accesses_200.arxml" "$data/accesses_20000.arxml"
# The round trip of the inputs (import, then AUTOSAR 4.0 export; the port-interface input is about
# 100 MB of sender-receiver interfaces the writer writes in full; the components input about 100 MB
# of components whose ports carry every com spec kind; the component data input about 100 MB of the
# cogu component folder's round-trip output, whose export is the file itself again; then the data
# types, variants, events and access points inputs) and of a generated model (bench_roundtrip),
# with the peer's load and serialization of each input where it runs.
cmake --build "$dir" --target bench_roundtrip
"$dir/bench/bench_roundtrip" "$dir/bench/data/synthetic_100mb.arxml" "$dir/bench/data/PortPrototypeBlueprint_x64.arxml" \
                             "$data/PortInterfaceBlueprint_x127.arxml" "$data/components_100mb.arxml" \
                             "$data/ComponentData_x2900.arxml" "$data/data_types_100mb.arxml" \
                             "$data/variants_100mb.arxml" "$data/events_100mb.arxml" "$data/accesses_100mb.arxml"
# Import, memory per object, drop and export of the package-dense inputs (bench_packages).
cmake --build "$dir" --target bench_packages
"$dir/bench/bench_packages" "$data/packages_50mb.arxml" "$data/packages_100mb.arxml"
"$dir/bench/bench_packages" "$data/package_units_50mb.arxml"
# Match and compare of two imports of an exported generated model (bench_compare).
cmake --build "$dir" --target bench_compare
"$dir/bench/bench_compare"
# Start-up of the host command line: arxml-host import of a five-line file, as a whole process
# (bench_startup).
cmake --build "$dir" --target bench_startup arxml-host
"$dir/bench/bench_startup" "$dir/tools/arxml-host/arxml-host"
# Start-up cost of the ombral launcher under wine, when the Windows programs and wine are there.
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
if [ -x "$wine64" ] && cmake --build "$dir" --target win64 >/dev/null 2>&1; then
  python3 "$root/bench/ombral_startup.py" "$wine64" "$dir/win64/ombral/ombral.exe" \
          "$dir/win64/ombral/tarvo_quick.exe"
fi
