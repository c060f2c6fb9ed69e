# Sourced: installs the Debian packages the build and the tests need, skipping
# what is already there. Needs root (or sudo) only when something is missing.
zo_packages="cmake ninja-build g++-mingw-w64-i686 wine wine32:i386 xvfb xauth x11-utils
fonts-wine xdotool imagemagick googletest perl procps"

zo_setup_deps() {
    local missing="" p sudo=""
    for p in $zo_packages; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "installing:$missing"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}
