#!/bin/sh
# wine_driver.sh WINE_PREFIX_SH WINE64 STATE DRIVER: runs the veskal driver under wine in the shared
# prefix, in the work folder C:\veskal made fresh with the links the driver cannot make itself.
set -eu
prefix_sh=$1 wine64=$2 state=$3 driver=$4
work="$(cat "$state")/drive_c/veskal"
rm -rf -- "$work"
mkdir -p "$work/linked/bin/win64"
ln -s ../../../outside/bin/win64/quarrin.dll "$work/linked/bin/win64/quarrin.dll"
ln -s outside "$work/alias"
mkdir -p "$work/pkg/bin/win64"
ln -s ../../../pkg-other/bin/win64/quarrin.dll "$work/pkg/bin/win64/quarrin.dll"
exec "$prefix_sh" run "$wine64" "$state" "$driver" 'C:\veskal'
