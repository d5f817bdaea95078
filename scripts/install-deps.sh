#!/usr/bin/env bash
# Installs everything Corvane needs to build, run and test, from Debian's packages (clang and its
# runtime libraries for the fuzz targets). Run it as a normal user: only the installation of
# missing packages goes through sudo. Safe to run again: packages already present are left alone.
set -euo pipefail

PACKAGES=(
    g++ cmake ninja-build pkg-config
    qtbase5-dev qtbase5-dev-tools libqt5svg5-dev
    qttranslations5-l10n    # the toolkit's own dialogs and buttons in the user's language
    libqt5x11extras5-dev    # whether a compositing manager runs (translucent windows)
    libqt5gui5              # its image-format plug-ins read the JPEG and GIF files the LCD page imports
    libhidapi-dev rapidjson-dev libudev-dev
    zlib1g-dev              # the LCD page inflates the texts of PNG files itself
    libx11-dev libxtst-dev libpulse-dev libfftw3-dev
    libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth pulseaudio fonts-dejavu-core
    fonts-wqy-microhei
    python3                 # the style sheet generators, which a test runs to see the sheets match them
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all packages present"
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "install-deps: missing packages: ${missing[*]}" >&2
        echo "install-deps: sudo is not available; install them as root: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    SUDO="sudo"
fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
