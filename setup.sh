#!/usr/bin/env bash
# Set-up on a fresh Debian 12 machine: installs what is missing, configures and builds.
#   ./setup.sh run [kelmora|pardune]  builds the program alone and starts it (on the simulated
#                                     adapter when no adapter is attached); Kelmora by default,
#                                     the name in any case
#   ./setup.sh test                   builds everything and runs every test
#   ./setup.sh build                  only builds (BUILD_DIR and CMAKE_ARGS may be set)
# Warnings stop a build only when CMAKE_ARGS asks for it (-DWARNINGS_AS_ERRORS=ON, as CI does), in
# a folder configured before with it too.
# JOBS=N sets the number of parallel build jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")"

# The words are checked before anything is installed or built.
usage() {
    [ -z "${1:-}" ] || echo "$0: $1" >&2
    echo "usage: $0 [run [kelmora|pardune]|test|build]" >&2
    exit 2
}
mode=${1:-build}
program=Kelmora
case "$mode" in
run)
    [ $# -le 2 ] || usage "too many words"
    name=${2:-kelmora}
    case "${name,,}" in
    kelmora) program=Kelmora ;;
    pardune) program=Pardune ;;
    *) usage "no program is called \"$name\"" ;;
    esac
    ;;
test | build) [ $# -le 1 ] || usage "too many words" ;;
*) usage "no mode is called \"$mode\"" ;;
esac

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libusb-1.0-0-dev
          libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev clang-format-14 xvfb
          fonts-dejavu-core binutils srecord usbutils umockdev libumockdev-dev desktop-file-utils
          lintian)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=${JOBS:-$(nproc)}
if [ "$mode" = test ]; then
    # Tests build lighter: -O1, no debug information, no benchmarks.
    BUILD_DIR=${BUILD_DIR:-build-test}
    flags=${TEST_FLAGS:--O1 -DNDEBUG}
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} \
        -DCMAKE_CXX_FLAGS_RELEASE="$flags" -DCMAKE_CXX_FLAGS_DEBUG="$flags" \
        -DBUILD_BENCH=OFF -DWARNINGS_AS_ERRORS=OFF ${CMAKE_ARGS:-}
else
    BUILD_DIR=${BUILD_DIR:-build}
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
        -DWARNINGS_AS_ERRORS=OFF ${CMAKE_ARGS:-}
fi
if [ "$mode" = run ]; then
    cmake --build "$BUILD_DIR" -j "$jobs" --target "$program"
else
    cmake --build "$BUILD_DIR" -j "$jobs"
fi

case "$mode" in
run)
    # Use the simulated adapter unless one of the three adapters is plugged in.
    if ! lsusb 2>/dev/null | grep -qiE '04cc:f297|18e4:2000|18e4:2003'; then
        echo "No adapter attached: starting on the simulated adapter (ADAPTER_BACKEND=simulator)."
        export ADAPTER_BACKEND=simulator
    fi
    exec "$BUILD_DIR/apps/$program"
    ;;
test)
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs" \
        --timeout 900
    ;;
build) ;;
esac
