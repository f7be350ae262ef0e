#!/usr/bin/env bash
# Configures and builds the project with Ninja (and ccache when present).
#   scripts/build.sh [--sanitize] [--release] [build-dir]
# --sanitize builds with AddressSanitizer and UndefinedBehaviorSanitizer; with clang, which it then
# uses, the same tree also holds the libFuzzer targets.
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

compilers=()
if [ "$sanitize" = ON ] && command -v clang++ >/dev/null 2>&1; then
  compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUARRIN_FUZZ=ON)
  # A tree configured with another compiler is configured afresh.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
fi

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
      -DQUARRIN_SANITIZE="$sanitize" "${compilers[@]}" "${launcher[@]}" >/dev/null
cmake --build "$dir"
