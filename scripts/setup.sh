# setup.sh: installs the Debian packages that are missing; sourced by play and test.

quandrel_install() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

QUANDREL_BUILD_PACKAGES=(g++ cmake make pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libx11-dev
    fonts-liberation)
# xfce4-settings: its settings daemon is the clipboard manager of the handover test, on its own session bus.
QUANDREL_TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev xvfb xdotool xfonts-base x11-utils
    imagemagick xclip clang libclang-rt-14-dev desktop-file-utils xfce4-settings dbus-daemon)

# Configure and build into $1 with the CMake options that follow.
quandrel_build() {
    local dir=$1
    shift
    cmake -S "$QUANDREL_ROOT" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
