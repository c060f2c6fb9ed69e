#!/bin/sh
# Fails unless the DLL's export table holds exactly the frame's names.
# usage: check_exports.sh <objdump> <dll>
expected="DllInit Draw GetVar _zo_DllInit _zo_GetVar _zo_Icon _zo_PointsInfo _zo_doWork doWork"
actual=$("$1" -p "$2" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
         sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
expected=$(echo $expected | tr ' ' '\n' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
if [ "$actual" != "$expected" ]; then
    echo "exports of $2: [$actual], expected [$expected]"
    exit 1
fi
# A 32-bit DLL.
"$1" -f "$2" | grep -q 'file format pei-i386' || { echo "$2 is not a 32-bit PE file"; exit 1; }
