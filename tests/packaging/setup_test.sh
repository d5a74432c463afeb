#!/usr/bin/env bash
# setup_test.sh SETUP_SCRIPT
# The set-up script checks its words before it installs or builds anything: a mode or program it
# does not know is refused with the usage and status 2, and a program name is taken in any case.
# Stand-ins for the commands it calls (apt-get, dpkg-query, cmake, ...) come first in PATH and
# write each call to a log; nothing is installed or built.
set -uo pipefail
setup=$1
source "$(dirname "$0")/checks.sh"

bin=$scratch/bin
build=$scratch/build
mkdir -p "$bin" "$build/apps"
for command in apt-get sudo cmake ctest lsusb dpkg-query; do
    cat >"$bin/$command" <<STANDIN
#!/bin/sh
echo "$command \$*" >>"$scratch/calls"
[ "$command" != dpkg-query ] || printf 'install ok installed'
STANDIN
done
for program in Kelmora Pardune; do
    printf '#!/bin/sh\necho "started %s $ADAPTER_BACKEND" >>"%s"\n' $program "$scratch/calls" \
        >"$build/apps/$program"
done
chmod +x "$bin"/* "$build"/apps/*

# The arguments, the status, and the last call the script makes ("-": none at all; BUILD stands
# for the build folder).
while IFS='|' read -r arguments expected last; do
    rm -f "$scratch/calls"
    touch "$scratch/calls"
    PATH="$bin:$PATH" BUILD_DIR="$build" JOBS=1 CMAKE_ARGS= \
        bash "$setup" $arguments >"$scratch/out" 2>"$scratch/err"
    status=$?
    last=${last//BUILD/$build}
    [ $status -eq "$expected" ] || fail "setup.sh $arguments ends with status $status, not $expected"
    if [ "$last" = - ]; then
        [ ! -s "$scratch/calls" ] ||
            fail "setup.sh $arguments ran before it refused:"$'\n'"$(cat "$scratch/calls")"
        [ "$(tail -1 "$scratch/err")" = "usage: $setup [run [kelmora|pardune]|test|build]" ] ||
            fail "setup.sh $arguments gives no usage: $(cat "$scratch/err")"
    else
        [ "$(tail -1 "$scratch/calls")" = "$last" ] ||
            fail "setup.sh $arguments ends with \"$(tail -1 "$scratch/calls")\", not \"$last\""
        grep -q '^apt-get' "$scratch/calls" && fail "setup.sh $arguments installs what is there"
    fi
    if [[ $last == started* ]]; then
        program=${last#started }
        program=${program%% *}
        grep -qx "cmake --build $build -j 1 --target $program" "$scratch/calls" ||
            fail "setup.sh $arguments does not build $program alone:"$'\n'"$(cat "$scratch/calls")"
    fi
done <<'CASES'
tset|2|-
run kelmora extra|2|-
run Kelmor|2|-
run foo|2|-
build extra|2|-
test now|2|-
|0|cmake --build BUILD -j 1
build|0|cmake --build BUILD -j 1
run|0|started Kelmora simulator
run kelmora|0|started Kelmora simulator
run Kelmora|0|started Kelmora simulator
run pardune|0|started Pardune simulator
run Pardune|0|started Pardune simulator
run PARDUNE|0|started Pardune simulator
CASES

[ $failures -eq 0 ] || exit 1
echo "set-up words checked"
