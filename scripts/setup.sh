#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
#   scripts/setup.sh [--sanitize]    --sanitize: also clang and its sanitizer and fuzzer runtimes
set -euo pipefail

packages=(cmake ninja-build g++ ccache python3 pkg-config
          libboost-dev libboost-regex-dev
          libexpat1-dev libssl-dev
          libgtest-dev libxml2-utils file
          # the Windows programs: cross compiler, resource tools, and wine to run their tests
          g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine64)
if [ "${1:-}" = "--sanitize" ]; then packages+=(clang libclang-rt-dev); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq || true
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
