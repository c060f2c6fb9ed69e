#!/bin/bash
# soak.sh BUILD TESTBENCH INSPECT [SECONDS]: random real X input over the test
# window (clicks, drags, wheel, keys, Tab, resizes, the colour list) for
# SECONDS (default 300), sampling the process's resident memory and the USER
# handle probe every 10 s. Fails if the process dies, if after the first
# minute the probe grows by more than 5 or the memory by more than 2 MB, or if
# closing does not end it with exit code 0.
BUILD=$1 TESTBENCH=$2 INSPECT=$3 SECONDS_TOTAL=${4:-300}
. "$(dirname "$0")/lib.sh"

tb_start
grep -q testbench.exe "/proc/$TB_PID/cmdline" 2>/dev/null ||
    fail "process $TB_PID does not run testbench.exe"

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$TB_PID/status" 2>/dev/null; }
alive() { kill -0 "$TB_PID" 2>/dev/null && inspect wait 0 >/dev/null; }

# The window's client area in screen coordinates, re-read after resizes.
read_form() { form=($(inspect form)) || fail "the window is gone"; }

rand() { echo $(($1 + RANDOM % ($2 - $1 + 1))); }

# A random point inside the client area, off its outer 4 pixels.
client_point() { echo "$(rand $((form[5] + 4)) $((form[7] - 5))) $(rand $((form[6] + 4)) $((form[8] - 5)))"; }

KEYS=(Tab Tab Tab shift+Tab Left Right Up Down shift+Up ctrl+Left Prior Next Home End space Return a z)

random_action() {
    local x y x2 y2 lx ly
    case $(rand 0 9) in
    0 | 1) read x y < <(client_point); xdotool mousemove "$x" "$y" click 1 ;;
    2) read x y < <(client_point); read x2 y2 < <(client_point)
       xdotool mousemove "$x" "$y" mousedown 1 mousemove $(((x + x2) / 2)) $(((y + y2) / 2)) \
           mousemove "$x2" "$y2" mouseup 1 ;;
    3) read x y < <(client_point); xdotool mousemove "$x" "$y" click --repeat "$(rand 1 4)" "$(rand 4 5)" ;;
    4 | 5) xdotool key "${KEYS[RANDOM % ${#KEYS[@]}]}" ;;
    6) # the colour list: one of its visible rows, or its wheel
       read lx ly < <(origin 180 65 80 65)
       if [ $((RANDOM % 2)) = 0 ]; then
           xdotool mousemove $((lx + 30)) $((ly + 2 + 17 * $(rand 0 3) + 8)) click 1
       else
           xdotool mousemove $((lx + 30)) $((ly + 30)) click "$(rand 4 5)"
       fi ;;
    7) # a knob turned along a short arc
       read x y < <(centre 275 5 130 130)
       xdotool mousemove $((x - 40)) "$y" mousedown 1 mousemove $((x - 30)) $((y - 28)) \
           mousemove "$x" $((y - 40)) mousemove $((x + 30)) $((y - 28)) mouseup 1 ;;
    8) # resize by dragging the frame's bottom-right corner, within 380x420 .. 700x800
       local w=$((form[3] - form[1])) h=$((form[4] - form[2]))
       local nw=$(rand 380 700) nh=$(rand 420 800)
       [ $((form[1] + nw)) -lt 1270 ] && [ $((form[2] + nh)) -lt 1015 ] || return 0
       xdotool mousemove $((form[3] - 2)) $((form[4] - 2)) mousedown 1 \
           mousemove $((form[3] - 2 + (nw - w) / 2)) $((form[4] - 2 + (nh - h) / 2)) \
           mousemove $((form[1] + nw - 2)) $((form[2] + nh - 2)) mouseup 1
       read_form
       refresh ;;
    9) read x y < <(client_point); xdotool mousemove "$x" "$y"; sleep 0.5 ;;
    esac
}

read_form
start=$(date +%s)
next_sample=$start
base_rss= base_probe= first_probe= first_rss=
printf '%6s %10s %7s\n' "t(s)" "rss(kB)" "probe"
while :; do
    now=$(date +%s)
    if [ "$now" -ge "$next_sample" ]; then
        alive || fail "testbench.exe died after $((now - start)) s"
        rss=$(rss_kb) probe=$(inspect probe)
        t=$((now - start))
        printf '%6d %10d %7d\n' "$t" "$rss" "$probe"
        [ -z "$first_rss" ] && first_rss=$rss first_probe=$probe
        if [ "$t" -ge 60 ] || [ "$SECONDS_TOTAL" -lt 60 ]; then
            [ -z "$base_rss" ] && base_rss=$rss base_probe=$probe
            [ "$probe" -le $((base_probe + 5)) ] ||
                fail "the USER handle probe grew from $base_probe to $probe"
            [ "$rss" -le $((base_rss + 2048)) ] ||
                fail "resident memory grew from $base_rss kB to $rss kB"
        fi
        next_sample=$((next_sample + 10))
        [ "$t" -ge "$SECONDS_TOTAL" ] && break
        # Controls move with resizes; look again after each sample.
        refresh
    fi
    random_action
    sleep 0.05
done
xdotool mousemove 0 0
tb_finish
echo "PASS: soak of $SECONDS_TOTAL s; memory $first_rss -> $rss kB (after the first minute from $base_rss)," \
     "USER probe $first_probe -> $probe (from $base_probe)"
