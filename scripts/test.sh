#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh [--sanitize]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build"
args=()
if [ "${1:-}" = "--sanitize" ]; then dir="$root/build-asan"; args=(--sanitize); fi
"$root/scripts/setup.sh" "${args[@]}"
"$root/scripts/build.sh" "${args[@]}" "$dir"

jobs=$(nproc 2>/dev/null || echo 2)
cd "$dir" && ctest --output-on-failure -j "$jobs"
