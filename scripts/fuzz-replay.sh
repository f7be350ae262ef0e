#!/usr/bin/env bash
# Replays every seed and every kept input (fuzz/<target>/regressions/) of each fuzz target of the
# sanitizer tree, each input in a process of its own with leak detection on, as many at once as there
# are processors. Any leak, sanitizer report or internal fault fails; the report of each failing input
# is kept as <build-dir>/fuzz/logs/replay-<target>-<input>.log. The faults listed in
# fuzz/known-findings.txt do not count, as in the fuzz runs. Prints the inputs replayed and the time.
#   scripts/fuzz-replay.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-asan}
fuzz="$dir/fuzz"
jobs=$(nproc)

replays=()
for t in "$fuzz"/replay_*; do [ -f "$t" ] && [ -x "$t" ] && replays+=("$t"); done
if [ ${#replays[@]} -eq 0 ]; then
  echo "no replay programs in $fuzz (build with scripts/build.sh --sanitize)" >&2
  exit 1
fi
mkdir -p "$fuzz/logs"
rm -f "$fuzz"/logs/replay-*.log
cp "$root/fuzz/known-findings.txt" "$fuzz/logs/known-findings.txt"
# The environment of the fuzz runs, with leaks reported at exit.
leaks="detect_leaks=1"
[ -n "${ASAN_OPTIONS:-}" ] && leaks="$ASAN_OPTIONS:detect_leaks=1"
fixed=(env -i PATH=/usr/bin:/bin QUARRIN_FUZZ_KNOWN="$fuzz/logs/known-findings.txt" "ASAN_OPTIONS=$leaks")
for var in UBSAN_OPTIONS LSAN_OPTIONS; do
  if [ -n "${!var:-}" ]; then fixed+=("$var=${!var}"); fi
done

start=$(date +%s)
status=0
count=0
for replay in "${replays[@]}"; do
  target=${replay##*/replay_}
  inputs=()
  for f in "$fuzz"/seeds/* "$root/fuzz/$target/regressions"/*; do [ -f "$f" ] && inputs+=("$f"); done
  [ ${#inputs[@]} -eq 0 ] && continue
  count=$((count + ${#inputs[@]}))
  # One input per process; a failing one leaves its report and its name.
  if ! printf '%s\0' "${inputs[@]}" | LC_ALL=C sort -z |
       xargs -0 -n 1 -P "$jobs" "$root/scripts/fuzz-replay-one.sh" "$fuzz/logs/replay-$target" \
         "${fixed[@]}" "$replay"; then
    status=1
  fi
done
echo "replayed $count inputs under leak detection in $(( $(date +%s) - start )) s on $jobs processors"
if [ $status -ne 0 ]; then
  echo "replay findings, see $fuzz/logs/replay-*.log:" >&2
  for log in "$fuzz"/logs/replay-*.log; do
    [ -f "$log" ] || continue
    echo "  $log" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|internal)' "$log" >&2 || true
  done
fi
exit $status
