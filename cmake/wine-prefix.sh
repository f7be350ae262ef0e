#!/usr/bin/env bash
# The wine prefix that the tests under wine share within one test run.
#   wine-prefix.sh setup WINE64 STATE     makes a prefix in a temporary folder (wineboot -i) and
#                                         writes its path to STATE
#   wine-prefix.sh cleanup WINE64 STATE   stops its wineserver and removes it
#   wine-prefix.sh run WINE64 STATE PROGRAM ARGS...
#                                         runs a console program in the prefix, shows its output and
#                                         exits with its status
# No display is used: wine runs headless, so message boxes return at once without showing.
set -euo pipefail
action=$1 wine64=$2 state=$3
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver="$(dirname "$wine64")/wineserver"
[ -x "$wineserver" ] || wineserver=wineserver

case "$action" in
  setup)
    prefix=$(mktemp -d "${TMPDIR:-/tmp}/quarrin-wine.XXXXXX")
    export WINEPREFIX="$prefix"
    "$wine64" wineboot -i >"$prefix.log" 2>&1 || { cat "$prefix.log"; exit 1; }
    "$wineserver" -w
    echo "$prefix" >"$state"
    echo "wine prefix $prefix ready"
    ;;
  cleanup)
    [ -f "$state" ] || exit 0
    prefix=$(cat "$state")
    case "$prefix" in "${TMPDIR:-/tmp}"/quarrin-wine.*) ;; *) echo "not a test prefix: $prefix"; exit 1 ;; esac
    WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true
    rm -rf -- "$prefix" "$prefix.log" "$state"
    ;;
  run)
    export WINEPREFIX=$(cat "$state")
    shift 3
    # A server of our own that outlives the run, and the output through a file: wine's helper
    # processes outlive the run and would hold a pipe of the run open.
    "$wineserver" -p </dev/null >/dev/null 2>&1
    output=$(mktemp "${TMPDIR:-/tmp}/quarrin-wine-run.XXXXXX")
    status=0
    "$wine64" "$@" </dev/null >"$output" 2>&1 || status=$?
    "$wineserver" -k 2>/dev/null || true
    cat "$output"
    rm -f -- "$output"
    exit "$status"
    ;;
  *) echo "usage: $0 setup|cleanup|run WINE64 STATE" >&2; exit 2 ;;
esac
