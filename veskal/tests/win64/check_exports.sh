#!/bin/sh
# check_exports.sh OBJDUMP FILE NAME...: the exports of the Windows library FILE are exactly the
# NAMEs, in the order of its name table (sorted).
objdump=$1 file=$2
shift 2
got=$("$objdump" -p "$file" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^\t\[ *[0-9]*\] //p')
want=$(printf '%s\n' "$@")
[ "$got" = "$want" ] && exit 0
printf 'exports of %s:\n%s\nexpected:\n%s\n' "$file" "$got" "$want"
exit 1
