#!/usr/bin/env bash
# setup_warnings_test.sh SETUP_SCRIPT
# Warnings stop a build only where its caller asks for it: a folder that `CMAKE_ARGS=
# -DWARNINGS_AS_ERRORS=ON ./setup.sh build` or `test` configured (as CI does) is configured by
# the next plain `./setup.sh build` or `test` without -Werror, and so is a new folder, by the
# script or by a plain cmake configure (the README's benchmark build). The set-up script runs
# with the real cmake for its configure steps; stand-ins take its build steps and ctest, and
# dpkg-query reports every package installed, so nothing is installed, built or run.
set -uo pipefail
setup=$1
source "$(dirname "$0")/checks.sh"

cmake=$(command -v cmake) || { echo "cmake not found" >&2; exit 1; }
bin=$scratch/bin
mkdir -p "$bin"
cat >"$bin/cmake" <<STANDIN
#!/bin/sh
[ "\$1" = --build ] && exit 0
exec "$cmake" "\$@"
STANDIN
printf '#!/bin/sh\nprintf "install ok installed"\n' >"$bin/dpkg-query"
printf '#!/bin/sh\nexit 0\n' >"$bin/ctest"
printf '#!/bin/sh\necho "$0 $*" >&2\nexit 1\n' >"$bin/apt-get"
chmod +x "$bin"/*

# Lines of the folder's build rules that make warnings errors.
werrors() { grep -c -- '-Werror' "$1/build.ninja"; }

for mode in build test; do
    folder=$scratch/$mode
    PATH="$bin:$PATH" BUILD_DIR="$folder" CMAKE_ARGS= bash "$setup" $mode >"$scratch/out" 2>&1 ||
        { fail "setup.sh $mode did not configure a new folder:"$'\n'"$(tail -5 "$scratch/out")"; continue; }
    [ "$(werrors "$folder")" -eq 0 ] ||
        fail "setup.sh $mode made warnings errors in a new folder: WARNINGS_AS_ERRORS is on by default"
    PATH="$bin:$PATH" BUILD_DIR="$folder" CMAKE_ARGS=-DWARNINGS_AS_ERRORS=ON \
        bash "$setup" $mode >"$scratch/out" 2>&1 || fail "setup.sh $mode with CI's CMAKE_ARGS failed"
    [ "$(werrors "$folder")" -gt 0 ] ||
        fail "CMAKE_ARGS=-DWARNINGS_AS_ERRORS=ON setup.sh $mode made no warning an error"
    PATH="$bin:$PATH" BUILD_DIR="$folder" CMAKE_ARGS= bash "$setup" $mode >"$scratch/out" 2>&1 ||
        fail "setup.sh $mode did not configure the folder again"
    [ "$(werrors "$folder")" -eq 0 ] ||
        fail "setup.sh $mode kept warnings as errors from the configure before (CMake's cache)"
done

# The README's own cmake lines (the benchmark and fuzz builds) configure with the default.
"$cmake" -S "$(dirname "$setup")" -B "$scratch/plain" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    >"$scratch/out" 2>&1 || fail "cmake did not configure a new folder:"$'\n'"$(tail -5 "$scratch/out")"
[ "$(werrors "$scratch/plain")" -eq 0 ] ||
    fail "a plain cmake configure made warnings errors: WARNINGS_AS_ERRORS is on by default"

[ $failures -eq 0 ] || exit 1
echo "warnings are errors only where asked"
