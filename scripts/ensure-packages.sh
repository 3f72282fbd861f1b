# Sourced by the top-level scripts: installs the Debian packages the build needs, when missing;
# `ensure_packages $RETRACE_TEST_PACKAGES` adds what the tests need to drive a real window and
# to build and check the Debian package; $RETRACE_PACKAGING_PACKAGES is the packaging's share,
# $RETRACE_BROWSER_PACKAGES the web page's tests'.
RETRACE_PACKAGES="build-essential cmake pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev ffmpeg libsamplerate0-dev libx11-dev libssl-dev help2man"
RETRACE_PACKAGING_PACKAGES="dpkg-dev lintian desktop-file-utils man-db file curl"
RETRACE_TEST_PACKAGES="xvfb xdotool imagemagick openbox $RETRACE_PACKAGING_PACKAGES"
# The browsers the web page's tests drive.
RETRACE_BROWSER_PACKAGES="chromium firefox-esr"

ensure_packages() {
    local missing=""
    for package in $RETRACE_PACKAGES "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $package"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them as root with:"
        echo "  apt-get update && apt-get install -y$missing"
        exit 1
    fi
    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
}
