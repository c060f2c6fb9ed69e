# Shared by run.sh and soak.sh: start and close testbench.exe, find its
# controls through inspect.exe, feed real X input with xdotool and read
# pixels back from screenshots.
# Needs: BUILD (build folder), TESTBENCH and INSPECT (paths of the two programs).

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/tools/zo-env.sh"
zo_env "$BUILD"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/e2e_window.XXXXXX")
TB_PID=
trap 'tb_kill; rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/last.miff" ] && convert "$WORK/last.miff" "$BUILD/e2e_window-failure.png" &&
        echo "last screenshot: $BUILD/e2e_window-failure.png" >&2
    exit 1
}

inspect() { (set -o pipefail; wine "$INSPECT" "$@" | tr -d '\r'); }

# Starts the window and waits until it is shown and no older one is left.
tb_start() {
    inspect wait 0 >/dev/null && fail "a \"Test controls\" window is already open"
    wine "$TESTBENCH" &
    TB_PID=$!
    inspect wait 20000 >/dev/null || fail "the window did not appear"
    # The first paint of every control has happened once the fader ticks.
    sleep 1
    refresh
}

# Closes with WM_CLOSE (or leaves closing to the caller with "none") and
# checks that the process ends with exit code 0.
tb_finish() {
    [ "${1:-}" = none ] || inspect close >/dev/null
    local rc=0 i
    for i in $(seq 100); do
        kill -0 "$TB_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$TB_PID" 2>/dev/null && fail "testbench.exe still runs 10 s after closing"
    wait "$TB_PID" || rc=$?
    TB_PID=
    [ "$rc" = 0 ] || fail "testbench.exe ended with exit code $rc"
}

tb_kill() {
    [ -n "$TB_PID" ] || return 0
    wine taskkill /f /im testbench.exe >/dev/null 2>&1
    wait "$TB_PID" 2>/dev/null
    TB_PID=
}

# The child windows as last seen, one a line:
# "hwnd parent class sl st sr sb x y w h visible winctrl text"
# (screen rectangle, then the rectangle in the parent's client area).
refresh() { inspect children >"$WORK/children"; }
children() { cat "$WORK/children"; }

# ctl X Y W H: the child line with that rectangle in its parent.
ctl() {
    children | awk -v r="$1 $2 $3 $4" '$8" "$9" "$10" "$11 == r { print; exit }'
}

# centre X Y W H: screen point in the middle of that control.
centre() {
    local line
    line=$(ctl "$@")
    [ -n "$line" ] || fail "no control at $*"
    echo "$line" | awk '{ print int(($4 + $6) / 2), int(($5 + $7) / 2) }'
}

# origin X Y W H: screen position of that control's top-left corner.
origin() {
    local line
    line=$(ctl "$@")
    [ -n "$line" ] || fail "no control at $*"
    echo "$line" | awk '{ print $4, $5 }'
}

text_of() { ctl "$@" | cut -d' ' -f14-; }

# The screen as an uncompressed image (quick to write and to read back).
shot() {
    import -display "$DISPLAY" -window root "$WORK/last.miff"
    echo "$WORK/last.miff"
}

# pixel FILE X Y: "r g b" (0-255) at a screen position.
pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- |
        sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# count FILE W H X Y COLOUR [FUZZ]: pixels of that colour ("#RRGGBB", within
# FUZZ percent) in the area.
count() {
    convert "$1" -crop "$2x$3+$4+$5" +repage -depth 8 -fuzz "${7:-0}%" -fill black +opaque "$6" \
        -fill white -opaque "$6" -colorspace gray -format '%[fx:int(mean*w*h+0.5)]' info:
}

# brightness FILE W H "X Y"...: mean grey level (0-1000) of each WxH area, one a line.
brightness() {
    local file=$1 w=$2 h=$3 args=() p
    shift 3
    for p in "$@"; do
        set -- $p
        args+=("(" mpr:s -crop "${w}x$h+$1+$2" +repage ")")
    done
    convert "$file" -write mpr:s +delete "${args[@]}" -colorspace gray -format '%[fx:int(mean*1000)]\n' info:
}

# near "r g b" "r g b" [tolerance]
near() {
    local a=($1) b=($2) t=${3:-12} i
    for i in 0 1 2; do
        local d=$((a[i] - b[i]))
        [ ${d#-} -le "$t" ] || return 1
    done
}

click() { xdotool mousemove "$1" "$2" sleep 0.05 click 1; sleep 0.3; }

# drag X0 Y0 then "X Y" pairs: the left button held along the path.
drag() {
    xdotool mousemove "$1" "$2" mousedown 1
    shift 2
    while [ $# -ge 2 ]; do
        xdotool mousemove "$1" "$2"
        sleep 0.03
        shift 2
    done
    xdotool mouseup 1
    sleep 0.3
}

# Waits up to 5 s for a shell condition to hold.
eventually() {
    local i
    for i in $(seq 50); do
        eval "$1" && return 0
        sleep 0.1
    done
    return 1
}
