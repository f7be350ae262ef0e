#!/usr/bin/env bash
# Runs each libFuzzer target of the sanitizer tree (scripts/build.sh --sanitize, with clang) from its
# seed corpus, for SECONDS each (default 60). Any finding fails: its input is kept as
# <build-dir>/fuzz/findings/<target>-crash-… (or leak-, timeout-, oom-). The faults listed in
# fuzz/known-findings.txt, found before and not mended yet, do not count.
# The run starts from a fixed random seed (QUARRIN_FUZZ_SEED, 1 by default) and reads the seeds in the
# order of their names (a folder lists its files in an order of the file system's own, which differs
# between machines), so that a run of the same tree explores the same inputs in the same order on any
# machine: a shorter or slower run only stops earlier on that path, and a finding can be replayed.
# Address space randomisation is turned off for the run where the system allows it (the order of
# tables keyed by address would differ from run to run otherwise).
# QUARRIN_FUZZ_SEED=0 lets libFuzzer pick a seed of its own, for exploring runs.
# Before the runs, every seed and every kept input of each target is replayed in a process of its
# own with leak detection on (scripts/fuzz-replay.sh): a leak is reported when a process ends, so the
# long run of one process does not show the leaks of its inputs.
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
# The program runs in the fuzz folder with a fixed environment and paths relative to it, so that
# neither where the tree lies nor the caller's environment moves its stack or changes the texts it
# reads: the seeds by name, the list of known faults as a copy beside the logs.
cp "$root/fuzz/known-findings.txt" "$fuzz/logs/known-findings.txt"
(cd "$fuzz" && find seeds -mindepth 1 -maxdepth 1 | LC_ALL=C sort | paste -sd, -) >"$fuzz/logs/seeds.list"
fixed=(env -i PATH=/usr/bin:/bin QUARRIN_FUZZ_KNOWN=logs/known-findings.txt)
for var in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  if [ -n "${!var:-}" ]; then fixed+=("$var=${!var}"); fi
done
# The scratch files of the inputs lie in memory where the system has a folder for that.
if [ -d /dev/shm ]; then fixed+=(TMPDIR=/dev/shm); fi
if setarch "$(uname -m)" -R true 2>/dev/null; then fixed+=(setarch "$(uname -m)" -R); fi
status=0
"$root/scripts/fuzz-replay.sh" "$dir" || status=1
for target in "${targets[@]}"; do
  name=$(basename "$target")
  # New inputs go to a scratch corpus; the seeds stay links to the samples.
  work="$fuzz/work-$name"
  rm -rf "$work" && mkdir "$work"
  echo "== $name, ${seconds} s, seed $seed"
  if ! (cd "$fuzz" && "${fixed[@]}" "./$name" -seed="$seed" -max_total_time="$seconds" -timeout=10 \
          -rss_limit_mb=2048 -malloc_limit_mb=2048 -max_len=65536 -dict=autosar.dict -print_final_stats=1 \
          -artifact_prefix="findings/$name-" -seed_inputs=@logs/seeds.list "work-$name") \
       >"$fuzz/logs/$name.log" 2>&1; then
    status=1
    echo "$name: finding, see $fuzz/logs/$name.log and $fuzz/findings/" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|internal|artifact_prefix|Test unit written)' "$fuzz/logs/$name.log" >&2 || true
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|cov: ' "$fuzz/logs/$name.log" | tail -4
  rm -rf "$work"
done
exit $status
