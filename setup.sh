#!/usr/bin/env bash
# Set-up on a fresh Debian 12 machine: installs what is missing, configures and builds.
#   ./setup.sh run    builds and starts Kelmora (on the simulated adapter when no adapter is attached)
#   ./setup.sh test   builds and runs every test
#   ./setup.sh build  only builds (BUILD_DIR and CMAKE_ARGS may be set)
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libusb-1.0-0-dev
          libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev xvfb
          fonts-dejavu-core binutils srecord usbutils)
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

mode=${1:-build}
jobs=$(nproc)
if [ "$mode" = test ]; then
    # Tests build lighter: -O1, no debug information, no benchmarks.
    BUILD_DIR=${BUILD_DIR:-build-test}
    flags=${TEST_FLAGS:--O1 -DNDEBUG}
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} \
        -DCMAKE_CXX_FLAGS_RELEASE="$flags" -DCMAKE_CXX_FLAGS_DEBUG="$flags" \
        -DBUILD_BENCH=OFF ${CMAKE_ARGS:-}
else
    BUILD_DIR=${BUILD_DIR:-build}
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
        ${CMAKE_ARGS:-}
fi
cmake --build "$BUILD_DIR" -j "$jobs"

case "$mode" in
run)
    # Use the simulated adapter unless one of the three adapters is plugged in.
    if ! lsusb 2>/dev/null | grep -qiE '04cc:f297|18e4:2000|18e4:2003'; then
        echo "No adapter attached: starting on the simulated adapter (ADAPTER_BACKEND=simulator)."
        export ADAPTER_BACKEND=simulator
    fi
    exec "$BUILD_DIR/apps/Kelmora"
    ;;
test)
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs" \
        --timeout 900
    ;;
build) ;;
*)
    echo "usage: $0 [run|test|build]" >&2
    exit 2
    ;;
esac
