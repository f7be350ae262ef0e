#!/usr/bin/env bash
# One input of scripts/fuzz-replay.sh: runs COMMAND... INPUT; when it fails, its output is kept as
# PREFIX-<input name>.log and the status is 1, with which xargs goes on to the other inputs.
#   scripts/fuzz-replay-one.sh PREFIX COMMAND... INPUT
prefix=$1
shift
input=${!#}
log="$prefix-$(basename "$input").log"
if ! "$@" >"$log.tmp" 2>&1; then
  mv "$log.tmp" "$log"
  echo "replay failed: $input" >&2
  exit 1
fi
rm -f "$log.tmp"
