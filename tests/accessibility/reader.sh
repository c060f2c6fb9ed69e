#!/bin/bash
# reader.sh <build dir> <testbench.exe> <reader.exe>
# Runs the reader against a running testbench and ends the testbench.
set -u
ZO_DISPLAY=${ZO_DISPLAY:-}
build=$1 exe=$2 reader=$3
. tools/zo-env.sh
zo_env "$build"
wine taskkill /f /im testbench.exe >/dev/null 2>&1  # none left from a broken run
wine "$exe" &
pid=$!
timeout 120 wine "$reader" | tr -d '\r'
rc=${PIPESTATUS[0]}
wine taskkill /im testbench.exe >/dev/null 2>&1
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit "$rc"
