#!/usr/bin/env bash
# Runs `arxml-host dump` and `arxml-host roundtrip` (AUTOSAR 4.0 and 3.1.4) over every sample and keeps
# each output, its messages and its exit status, so that two builds can be compared byte for byte.
#   scripts/compare-outputs.sh run HOST OUT-DIR        outputs of one arxml-host binary into OUT-DIR
#   scripts/compare-outputs.sh diff DIR-A DIR-B        compares two such output folders
#   scripts/compare-outputs.sh HOST-A HOST-B           both of the above (outputs under a temporary folder)
#   scripts/compare-outputs.sh keep BUILD-DIR DEST     copies BUILD-DIR's arxml-host with its libraries to
#                                                      DEST, runnable there as DEST/arxml-host.sh: the
#                                                      reference binary of a later comparison
# QUARRIN_COMPARE_JOBS=N runs N samples at a time.
# What differs between two runs of one binary (time stamps, UUIDs or names made at random) is
# masked the same way in both folders, and marked by a .unstable file beside the output.
# The samples are found beside the checkout or where QUARRIN_SHARED_DIR says.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shared="${QUARRIN_SHARED_DIR:-$root/../shared}"
samples="$shared/samples"

# Keeps in FILE what is the same in a second run's output AGAIN: UUID values are numbered in order of
# first appearance (so that UUIDs made at random compare equal, UUIDs shared differently do not),
# and a line that still differs is replaced by a marker. Writes FILE.unstable when anything
# differed.
stabilize() {
  python3 - "$1" "$2" <<'PY'
import re, sys
path, again = sys.argv[1], sys.argv[2]
first, second = (open(p, encoding="utf-8", errors="replace").read() for p in (path, again))
if first == second:
    sys.exit(0)
def number(text):
    seen = {}
    return re.sub(r'UUID="([^"]*)"', lambda m: 'UUID="#%d"' % seen.setdefault(m.group(1), len(seen) + 1), text)
first, second = number(first), number(second)
a, b = first.split("\n"), second.split("\n")
if len(a) != len(b):
    a = ["(the output's length differs from run to run)"]
else:
    a = [x if x == y else "(this line differs from run to run)" for x, y in zip(a, b)]
open(path, "w", encoding="utf-8").write("\n".join(a))
open(path + ".unstable", "w").write("differs from run to run\n")
PY
}

run() {
  local host out
  host=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  out="$2"
  [ -d "$samples" ] || { echo "no samples folder at $samples (set QUARRIN_SHARED_DIR)" >&2; exit 2; }
  [ -x "$host" ] || { echo "no arxml-host at $1" >&2; exit 2; }
  rm -rf "$out"; mkdir -p "$out"
  local n
  n=$(find "$samples" -type f \( -iname '*.arxml' -o -iname '*.xml' \) | wc -l)
  export -f one stabilize
  export host out samples
  # One sample per job, QUARRIN_COMPARE_JOBS at a time (default 1): each sample's outputs go to a
  # folder of their own, so the order in which the jobs end does not matter.
  find "$samples" -type f \( -iname '*.arxml' -o -iname '*.xml' \) -print0 | sort -z |
    xargs -0 -r -n 1 -P "${QUARRIN_COMPARE_JOBS:-1}" bash -c 'one "$1"' one
  echo "$n samples run by $host into $out"
}

# The outputs of one sample FILE into a folder of $out named after its path below the samples.
one() {
    local file="$1" key
    key=$(printf '%s' "${file#"$samples"/}" | tr '/' '%')
    local d="$out/$key"
    mkdir -p "$d"
    (cd "$d" && "$host" dump "$file" >dump.out 2>dump.err; echo $? >dump.rc) || true
    (cd "$d" && "$host" dump "$file" >again.out 2>/dev/null) || true
    stabilize "$d/dump.out" "$d/again.out"
    rm -f "$d/again.out"
    for schema in 4.0 3.1.4; do
      # The output path is relative, so that the messages naming it are the same in every folder.
      (cd "$d" && "$host" roundtrip "$file" -o "rt-$schema.arxml" --schema "$schema" \
         >"rt-$schema.out" 2>"rt-$schema.err"; echo $? >"rt-$schema.rc") || true
      # A second run tells what changes from run to run: the file comment's time stamp always, the
      # UUIDs derived from a model UUID made at random when the model has none, generated names.
      (cd "$d" && "$host" roundtrip "$file" -o "again.arxml" --schema "$schema" >/dev/null 2>&1) || true
      for f in "$d/rt-$schema.arxml" "$d/again.arxml"; do
        if [ -f "$f" ]; then sed -i 's/\(generated on : \).*$/\1(time)/' "$f"; fi
      done
      if [ -f "$d/again.arxml" ]; then stabilize "$d/rt-$schema.arxml" "$d/again.arxml"; fi
      rm -f "$d/again.arxml"
    done
}

compare() {
  if diff -r -q "$1" "$2" >/dev/null; then
    echo "identical: $(find "$1" -type f | wc -l) files ($(ls "$1" | wc -l) samples) in $1 and $2"
  else
    echo "DIFFERENT:"; diff -r -q "$1" "$2" | head -n 50; exit 1
  fi
}

# A copy of a build's arxml-host that keeps working while the build changes.
keep() {
  local build dest
  build=$(cd "$1" && pwd)
  mkdir -p "$2/lib"; dest=$(cd "$2" && pwd)
  cp "$build/tools/arxml-host/arxml-host" "$dest/"
  find "$build" -name '*.so' -exec cp {} "$dest/lib/" \;
  printf '#!/usr/bin/env bash\nLD_LIBRARY_PATH="%s/lib" exec "%s/arxml-host" "$@"\n' "$dest" "$dest" >"$dest/arxml-host.sh"
  chmod +x "$dest/arxml-host.sh"
  echo "kept $dest/arxml-host.sh"
}

case "${1:-}" in
  run) run "$2" "$3" ;;
  keep) keep "$2" "$3" ;;
  diff) compare "$2" "$3" ;;
  *)
    [ $# -eq 2 ] || { sed -n '2,11p' "$0" >&2; exit 2; }
    tmp=$(mktemp -d)
    run "$1" "$tmp/a"; run "$2" "$tmp/b"; compare "$tmp/a" "$tmp/b"
    rm -rf "$tmp" ;;
esac
