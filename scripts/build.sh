#!/usr/bin/env bash
# Configures and builds the project with Ninja (and ccache when present).
#   scripts/build.sh [--sanitize] [--release] [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

sanitize=OFF
type=RelWithDebInfo
dir=""
for a in "$@"; do
  case "$a" in
    --sanitize) sanitize=ON ;;
    --release) type=Release ;;
    *) dir="$a" ;;
  esac
done
if [ -z "$dir" ]; then
  dir="$root/build"
  [ "$sanitize" = ON ] && dir="$root/build-asan"
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
      -DQUARRIN_SANITIZE="$sanitize" "${launcher[@]}" >/dev/null
cmake --build "$dir"
