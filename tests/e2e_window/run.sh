#!/bin/bash
# run.sh CASE BUILD TESTBENCH INSPECT: one end-to-end case of the test window.
# Every case starts its own testbench.exe, drives it with real X input and
# closes it, expecting exit code 0.

CASE=$1 BUILD=$2 TESTBENCH=$3 INSPECT=$4
. "$(dirname "$0")/lib.sh"

# Rectangles of the controls in their parents, as the scheme places them.
SMALL_KNOB="105 20 60 60"
VOLUME_KNOB="275 5 130 130"
LATCH_KEY="107 92 45 45"
VALUE_LABEL="190 15 67 41"
COLOR_LIST="180 65 80 65"
PLAIN_ROW="15 150 393 93"
RADIO_ROW="15 250 393 93"
LATCH_ROW="15 350 393 93"
ROW_KEY_LEFTS="20 80 140 200 260 320"

# Screen origin of the row key at Left L of the row whose group box is ROW.
row_key() {
    local box
    box=$(ctl $1 | cut -d' ' -f1)
    [ -n "$box" ] || fail "no group box at $1"
    children | awk -v p="$box" -v r="$2 25 52 52" '$2 == p && $8" "$9" "$10" "$11 == r { print $4, $5; exit }'
}

# "Left x y" of the six keys of a row, for down_keys.
row_keys() {
    local left
    for left in $ROW_KEY_LEFTS; do
        echo "$left $(row_key "$1" "$left")"
    done
}

# The keys drawn down (their Left values, "-" for none) among keys "Left x y".
# A key is drawn down when its ring is lit from the lower right: the lower
# right stretch of the ring is then brighter than the upper left one.
down_keys() {
    local areas=() lefts=() left x y out="" i
    while read left x y; do
        lefts+=("$left")
        areas+=("$((x + 6)) $((y + 6))" "$((x + 41)) $((y + 41))")
    done <<<"$1"
    local b=($(brightness "$(shot)" 5 5 "${areas[@]}"))
    for i in "${!lefts[@]}"; do
        [ "${b[2 * i + 1]}" -gt "${b[2 * i]}" ] && out="$out${lefts[i]} "
    done
    echo "${out:--}"
}

label_value() { refresh; text_of $VALUE_LABEL; }

# Points on a clockwise arc around a control's centre (raises a knob by one
# step per point after the first).
arc() {
    local cx cy
    read cx cy < <(centre $1 $2 $3 $4)
    awk -v cx="$cx" -v cy="$cy" -v r="$5" -v n="$6" 'BEGIN {
        for (i = 0; i <= n; i++) { a = (180 - i * 160 / n) * 3.14159265 / 180
            printf "%d %d ", cx + r * cos(a), cy - r * sin(a) } }'
}

case_knobs() {
    [ "$(label_value)" = 0 ] || fail "the label starts with '$(label_value)', not 0"
    drag $(arc $SMALL_KNOB 22 30)
    local small
    small=$(label_value)
    [[ "$small" =~ ^[0-9]+$ ]] && [ "$small" -ge 10 ] || fail "after dragging SmallKnob the label reads '$small'"
    drag $(arc $VOLUME_KNOB 45 5)
    local volume
    volume=$(label_value)
    [[ "$volume" =~ ^[0-9]+$ ]] && [ "$volume" -ge 1 ] && [ "$volume" -lt "$small" ] ||
        fail "after dragging VolumeKnob the label reads '$volume' (SmallKnob gave $small)"
}

case_colour() {
    local before after lx ly kx ky sx sy bx by plain radio latch
    before=$(shot)
    read lx ly < <(origin $COLOR_LIST)
    read kx ky < <(centre $VOLUME_KNOB)
    read sx sy < <(centre $SMALL_KNOB)
    plain=($(row_key "$PLAIN_ROW" 20)) radio=($(row_key "$RADIO_ROW" 80)) latch=($(row_key "$LATCH_ROW" 80))
    # A key's face shows its parent's colour left of the image.
    face() { pixel "$1" $(($2 + 6)) $(($3 + 26)); }
    near "$(face "$before" ${plain[@]})" "0 128 128" || fail "the plain row's keys start $(face "$before" ${plain[@]})"
    local radio_face latch_face knob_face small_face
    radio_face=$(face "$before" ${radio[@]})
    latch_face=$(face "$before" ${latch[@]})
    knob_face=$(pixel "$before" "$kx" "$ky")
    small_face=$(pixel "$before" "$sx" "$sy")
    # Third row of the standard colours: Green, 0x008000.
    click $((lx + 30)) $((ly + 2 + 17 * 2 + 8))
    eventually 'near "$(face "$(shot)" ${plain[@]})" "0 128 0"' ||
        fail "the plain row's keys show $(face "$WORK/last.miff" ${plain[@]}) after choosing Green"
    after=$(shot)
    local k
    for k in $ROW_KEY_LEFTS; do
        near "$(face "$after" $(row_key "$PLAIN_ROW" $k))" "0 128 0" || fail "plain row key at $k not recoloured"
    done
    [ "$(face "$after" ${radio[@]})" = "$radio_face" ] || fail "the radio row changed colour"
    [ "$(face "$after" ${latch[@]})" = "$latch_face" ] || fail "the latching row changed colour"
    [ "$(pixel "$after" "$sx" "$sy")" = "$small_face" ] || fail "SmallKnob changed colour"
    local g
    g=($(pixel "$after" "$kx" "$ky"))
    [ "$(pixel "$after" "$kx" "$ky")" != "$knob_face" ] && [ "${g[1]}" -gt $((g[0] + 40)) ] &&
        [ "${g[1]}" -gt $((g[2] + 40)) ] || fail "VolumeKnob's face is ${g[*]} after choosing Green"
    # The frame itself: the title's background and the inside between the keys.
    read bx by < <(origin $PLAIN_ROW)
    near "$(pixel "$after" $((bx + 7)) $((by + 3)))" "0 128 0" ||
        fail "the plain row's title background is $(pixel "$after" $((bx + 7)) $((by + 3)))"
    near "$(pixel "$after" $((bx + 10)) $((by + 50)))" "0 128 0" ||
        fail "the plain row's frame inside is $(pixel "$after" $((bx + 10)) $((by + 50))), not Green"
}

# Red caption pixels ("ON" in LockFontColor) on LatchKey.
red_on_latch() { count "$(shot)" 45 45 "$lx" "$ly" "#FF0000" 25; }

case_latch() {
    local lx ly x y
    read lx ly < <(origin $LATCH_KEY)
    x=$((lx + 22)) y=$((ly + 22))
    [ "$(red_on_latch)" -eq 0 ] || fail "LatchKey starts with a red caption"
    click "$x" "$y"
    eventually '[ "$(red_on_latch)" -ge 5 ]' || fail "LatchKey shows no red \"ON\" after one click"
    click "$x" "$y"
    eventually '[ "$(red_on_latch)" -eq 0 ]' || fail "LatchKey still red after the second click"
}

# Clicks the key at Left L among keys "Left x y" and moves the pointer away.
click_key() {
    local x y
    read x y < <(awk -v l="$2" '$1 == l { print $2, $3 }' <<<"$1")
    click $((x + 26)) $((y + 26))
    xdotool mousemove 0 0
}

case_radio_row() {
    local radio latch
    radio=$(row_keys "$RADIO_ROW")
    latch=$(row_keys "$LATCH_ROW")
    [ "$(down_keys "$radio")" = "20 " ] || fail "radio row starts with '$(down_keys "$radio")' down"
    click_key "$radio" 80
    eventually '[ "$(down_keys "$radio")" = "80 " ]' ||
        fail "after clicking the key at 80 the radio row has '$(down_keys "$radio")' down"
    click_key "$radio" 80
    [ "$(down_keys "$radio")" = "80 " ] || fail "a second click on the latched radio key gave '$(down_keys "$radio")'"
    [ "$(down_keys "$latch")" = - ] || fail "the radio click latched keys of the next row"
}

case_independent_row() {
    local radio latch left want
    radio=$(row_keys "$RADIO_ROW")
    latch=$(row_keys "$LATCH_ROW")
    [ "$(down_keys "$latch")" = - ] || fail "latching row starts with '$(down_keys "$latch")' down"
    for step in "20:20 " "140:20 140 " "320:20 140 320 " "20:140 320 "; do
        left=${step%%:*} want=${step#*:}
        click_key "$latch" "$left"
        eventually '[ "$(down_keys "$latch")" = "$want" ]' ||
            fail "after clicking $left the latching row has '$(down_keys "$latch")' down, not '$want'"
    done
    [ "$(down_keys "$radio")" = "20 " ] || fail "clicks in the latching row changed the radio row"
}

# Tab goes round every tab stop of the window and back to the first one
# without ever stopping on SmallKnob (tab order -1).
case_tab_order() {
    local small first log="$WORK/focus" i
    small=$(ctl $SMALL_KNOB | cut -d' ' -f1)
    [ -n "$small" ] || fail "no SmallKnob"
    wine "$INSPECT" focuslog 12000 >"$log" &
    local watcher=$!
    eventually '[ -s "$log" ]' || fail "the focus watcher did not start"
    for i in $(seq 40); do
        xdotool key Tab
        sleep 0.12
    done
    wait $watcher
    # The first line is the focus before any Tab.
    local stops=($(tail -n +2 "$log" | tr -d '\r'))
    [ "${#stops[@]}" -ge 20 ] || fail "40 presses of Tab moved the focus only ${#stops[@]} times"
    first=${stops[0]}
    for ((i = 1; i < ${#stops[@]}; i++)); do
        [ "${stops[i]}" = "$first" ] && break
    done
    [ "$i" -lt "${#stops[@]}" ] || fail "Tab did not come round to ${first} in ${#stops[@]} moves"
    [ "$i" -ge 10 ] || fail "Tab went round only $i tab stops"
    [ "$(printf '%s\n' "${stops[@]:0:i}" | sort -u | wc -l)" -eq "$i" ] || fail "Tab repeated a stop before going round"
    tr -d '\r' <"$log" | grep -qx "$small" && fail "Tab put the focus on SmallKnob"
    return 0
}

fader_line() { ctl 0 $(($1 - 40)) $2 40; }

case_resize() {
    local form=($(inspect form))
    local w=$((form[7] - form[5])) h=$((form[8] - form[6]))
    [ -n "$(fader_line $h $w)" ] || fail "the fader is not docked at the bottom of the ${w}x$h client area"
    # The bottom-right corner of the sizing frame, dragged by 120 x 90.
    drag $((form[3] - 2)) $((form[4] - 2)) $((form[3] + 40)) $((form[4] + 30)) \
         $((form[3] + 118)) $((form[4] + 88)) $((form[3] + 118)) $((form[4] + 88))
    refresh
    form=($(inspect form))
    local w2=$((form[7] - form[5])) h2=$((form[8] - form[6]))
    [ "$w2" -gt "$w" ] && [ "$h2" -gt "$h" ] || fail "dragging the corner left the client at ${w2}x$h2"
    [ -n "$(fader_line $h2 $w2)" ] || fail "after resizing to ${w2}x$h2 the fader is not at the bottom, 40 high"
    [ -n "$(ctl $SMALL_KNOB)" ] && [ -n "$(ctl $VOLUME_KNOB)" ] && [ -n "$(ctl $PLAIN_ROW)" ] ||
        fail "controls moved away from the top-left corner"
    drag $((form[3] - 2)) $((form[4] - 2)) $((form[3] - 60)) $((form[4] - 50)) $((form[3] - 102)) $((form[4] - 82))
    refresh
    form=($(inspect form))
    local w3=$((form[7] - form[5])) h3=$((form[8] - form[6]))
    [ "$h3" -lt "$h2" ] || fail "shrinking left the client at ${w3}x$h3"
    [ -n "$(fader_line $h3 $w3)" ] || fail "after shrinking to ${w3}x$h3 the fader is not at the bottom, 40 high"
}

# Resting on LatchKey shows its hint: a window in the hint colour (clInfoBk)
# with dark text, left-aligned two pixels under the key.
case_hint() {
    local x y line
    read x y < <(origin $LATCH_KEY)
    xdotool mousemove $((x + 20)) $((y + 20))
    sleep 0.3
    xdotool mousemove $((x + 22)) $((y + 22))
    # Shown after about a second; allow several.
    for _ in $(seq 40); do
        line=$(inspect popups | awk '$3 != "ZoForm" && $3 != "ZoApplication"')
        [ -n "$line" ] && break
        sleep 0.1
    done
    [ -n "$line" ] || fail "no hint window shown"
    local r=($line)
    [ "${r[3]}" -eq "$x" ] && [ "${r[4]}" -eq $((y + 45 + 2)) ] ||
        fail "the hint is at ${r[3]},${r[4]}, not left-aligned 2 px under LatchKey ($x,$((y + 47)))"
    local w=$((r[5] - r[3])) h=$((r[6] - r[4])) file
    [ "$w" -ge 60 ] && [ "$h" -ge 12 ] || fail "the hint is only ${w}x$h"
    file=$(shot)
    local info dark infobk
    infobk=$(printf '#%02X%02X%02X' $(inspect syscolor 24))
    info=$(count "$file" "$w" "$h" "${r[3]}" "${r[4]}" "$infobk" 3)
    dark=$(count "$file" "$w" "$h" "${r[3]}" "${r[4]}" "#000000" 30)
    [ "$info" -ge $((w * h / 2)) ] || fail "the hint area has only $info of $((w * h)) pixels in the hint colour"
    [ "$dark" -ge 20 ] || fail "the hint shows no text"
}

case_close_button() {
    local form=($(inspect form))
    local border=$((form[5] - form[1]))
    local caption=$((form[6] - form[2] - border))
    click $((form[3] - border - caption / 2 - 1)) $((form[2] + border + caption / 2))
    tb_finish none
}

tb_start
"case_$CASE"
[ -n "$TB_PID" ] && tb_finish
echo "PASS: $CASE"
