#!/usr/bin/env bash
# Runs each libFuzzer target of the sanitizer tree (scripts/build.sh --sanitize, with clang) from its
# seed corpus, for SECONDS each (default 60). Any finding fails: its input is kept as
# <build-dir>/fuzz/findings/<target>-crash-… (or leak-, timeout-, oom-). The faults listed in
# fuzz/known-findings.txt, found before and not mended yet, do not count.
# The run starts from a fixed random seed (QUARRIN_FUZZ_SEED, 1 by default), so that a run of the same
# tree explores the same inputs in the same order: a shorter or slower run only stops earlier on that
# path, and a finding can be replayed. QUARRIN_FUZZ_SEED=0 lets libFuzzer pick a seed of its own, for
# exploring runs.
#   scripts/fuzz.sh [SECONDS] [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
dir=${2:-$root/build-asan}
seed=${QUARRIN_FUZZ_SEED:-1}
fuzz="$dir/fuzz"

targets=()
for t in "$fuzz"/fuzz_*; do [ -f "$t" ] && [ -x "$t" ] && targets+=("$t"); done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $fuzz (build with scripts/build.sh --sanitize and clang)" >&2
  exit 1
fi
mkdir -p "$fuzz/findings" "$fuzz/logs"
status=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  # New inputs go to a scratch corpus; the seeds stay links to the samples.
  work=$(mktemp -d)
  echo "== $name, ${seconds} s, seed $seed"
  if ! QUARRIN_FUZZ_KNOWN="$root/fuzz/known-findings.txt" "$target" -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
       -max_len=65536 -dict="$fuzz/autosar.dict" -print_final_stats=1 \
       -artifact_prefix="$fuzz/findings/$name-" "$work" "$fuzz/seeds" >"$fuzz/logs/$name.log" 2>&1; then
    status=1
    echo "$name: finding, see $fuzz/logs/$name.log and $fuzz/findings/" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|internal|artifact_prefix|Test unit written)' "$fuzz/logs/$name.log" >&2 || true
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|cov: ' "$fuzz/logs/$name.log" | tail -4
  rm -rf "$work"
done
exit $status
