# Sourced by tools/wine-run, the README commands and .ci/run.
# zo_env <build-dir>: a private Wine prefix under the build folder, a display,
# and one persistent wineserver, set up once and then reused.

zo_env() {
    local build
    build=$(cd "$1" && pwd)
    export WINEPREFIX="$build/wineprefix"
    export WINEARCH=win32
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$build/.zo"
    (
        flock 9
        zo_display "$build"
        if [ ! -f "$WINEPREFIX/.zo-ready" ]; then
            rm -rf "$WINEPREFIX"
            DISPLAY=$(cat "$build/.zo/display") zo_clean wineboot -i
            # No window manager on Xvfb: Wine draws frames and captions itself.
            zo_clean wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
            zo_clean wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f
            zo_clean wineserver -w
            # Wine's own faces (MS Sans Serif, Tahoma, Marlett for the caption
            # buttons) live outside fontconfig's folders: give them to the prefix.
            cp -n /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
            touch "$WINEPREFIX/.zo-ready"
        fi
        # A second persistent server for the same prefix exits at once.
        zo_daemon wineserver -p
        DISPLAY=$(cat "$build/.zo/display") zo_warm "$build"
    ) 9>"$build/.zo/lock"
    export DISPLAY
    DISPLAY=$(cat "$build/.zo/display")
}

# The first program on a fresh server starts Wine's service processes, which
# live as long as the server and inherit that program's descriptors: start them
# from a clean program once per server, so no later caller's pipe is held open.
zo_warm() {
    local build=$1 id sock=""
    id=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
    for _ in $(seq 100); do
        sock=$(ls -d /tmp/.wine-"$(id -u)"/"$id" /tmp/wine-*/"$id" 2>/dev/null | head -1)
        [ -n "$sock" ] && [ -S "$sock/socket" ] && break
        sleep 0.05
    done
    [ -n "$sock" ] || return 0
    if [ "$(cat "$build/.zo/warm" 2>/dev/null)" != "$sock $(stat -c %Z "$sock/socket")" ]; then
        zo_clean wine cmd /c exit
        echo "$sock $(stat -c %Z "$sock/socket")" >"$build/.zo/warm"
    fi
}

# Runs a command with no inherited descriptors beyond the standard three
# (Wine's helper processes would otherwise keep a caller's pipes open).
zo_clean() {
    perl -e 'use POSIX (); POSIX::close($_) for 3 .. 1023;
             open(STDIN, "<", "/dev/null"); open(STDOUT, ">", "/dev/null");
             exec @ARGV or exit 127' "$@" 2>/dev/null
}

# Starts a long-lived program detached from every inherited descriptor, so that
# a build tool waiting for its child's output pipe is not held open by it.
zo_daemon() {
    perl -e 'use POSIX (); exit 0 if fork; POSIX::setsid(); POSIX::close($_) for 3 .. 1023;
             open(STDIN, "<", "/dev/null"); open(STDOUT, ">", "/dev/null");
             open(STDERR, ">", "/dev/null"); exec @ARGV or exit 127' "$@"
}

# Tests use a private Xvfb unless ZO_DISPLAY names one; its number is kept in
# <build>/.zo/display so every test of the run shares it.
zo_display() {
    local build=$1 n
    if [ -n "$ZO_DISPLAY" ]; then
        echo "$ZO_DISPLAY" >"$build/.zo/display"
        return
    fi
    if [ -f "$build/.zo/display" ] && [ -f "$build/.zo/xvfb.pid" ] &&
       kill -0 "$(cat "$build/.zo/xvfb.pid")" 2>/dev/null; then
        return
    fi
    n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    zo_daemon Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    pgrep -n -f "^Xvfb :$n " >"$build/.zo/xvfb.pid"
    echo ":$n" >"$build/.zo/display"
}

# Stops the server and the private Xvfb of a build folder.
zo_env_stop() {
    local build
    build=$(cd "$1" && pwd)
    WINEPREFIX="$build/wineprefix" wineserver -k 2>/dev/null || true
    [ -f "$build/.zo/xvfb.pid" ] && kill "$(cat "$build/.zo/xvfb.pid")" 2>/dev/null
    rm -f "$build/.zo/xvfb.pid"
}
