#!/bin/bash
# testbench_e2e.sh <build dir> <testbench.exe> <inspect.exe>
# The test window appears centred at 442 x 528 and a real click on its close
# button ends the program with exit code 0; "/ih" (bare or quoted) shows only
# the information box; "/IH" and a second-position "/ih" start the window.
set -u
build=$1 exe=$2 inspect=$3
. tools/zo-env.sh
zo_env "$build"
shots="$build/shots"
mkdir -p "$shots"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"; }

# --- the window, and a click on its close button -------------------------
wine "$exe" &
pid=$!
read -r x y w h sw sh < <(timeout 60 wine "$inspect" window "Test controls" 30000 | tr -d '\r')
if [ -z "${w:-}" ]; then
    fail "no window titled 'Test controls'"
    kill "$pid" 2>/dev/null
else
    check "outer width" 442 "$w"
    check "outer height" 528 "$h"
    check "left (centred)" $(((sw - w) / 2)) "$x"
    check "top (centred)" $(((sh - h) / 2)) "$y"
    sleep 1
    import -display "$DISPLAY" -window root "$shots/e2e-window.png"
    read -r cx cy < <(timeout 30 wine "$inspect" closebutton "Test controls" | tr -d '\r')
    if [ -z "${cx:-}" ]; then
        fail "no close button on the caption"
        timeout 30 wine "$inspect" close "Test controls"
    else
        xdotool mousemove "$cx" "$cy" sleep 0.3 click 1
    fi
fi
for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
    fail "still running after the close button was clicked"
    kill "$pid"
fi
wait "$pid"
check "exit code after the close button" 0 "$?"

# --- the information box ----------------------------------------------------
for mode in plain quoted; do
    out=$(timeout 60 wine "$inspect" infobox "$(winepath -w "$exe")" "$mode" | tr -d '\r')
    check "/ih ($mode) text" "Сделано в Zovra." "$(sed -n 1p <<<"$out")"
    check "/ih ($mode) buttons" "buttons 1" "$(sed -n 2p <<<"$out")"
    check "/ih ($mode) test window" "no test window" "$(sed -n 3p <<<"$out")"
    check "/ih ($mode) exit" "exit 0" "$(sed -n 4p <<<"$out")"
done

# --- switches that do not match start the window ----------------------------
for mode in upper second; do
    out=$(timeout 60 wine "$inspect" infobox "$(winepath -w "$exe")" "$mode" | tr -d '\r')
    check "$mode switch" "test window shown" "$(sed -n 1p <<<"$out")"
    check "$mode exit" "exit 0" "$(sed -n 2p <<<"$out")"
done

[ "$failures" -eq 0 ] && echo "testbench e2e: all checks passed"
exit "$failures"
