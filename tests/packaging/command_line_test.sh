#!/usr/bin/env bash
# command_line_test.sh VERSION PROGRAM...
# Each program answers --help and --version on standard output with status 0 and refuses an
# unknown option with a message on standard error and a non-zero status, all before its frame
# window exists: the simulated adapter's frame log stays empty and the program ends at once.
set -uo pipefail
version=$1
shift
source "$(dirname "$0")/checks.sh"

# run PROGRAM ARGUMENT...: the exit status in $status, the outputs in $scratch/out and
# $scratch/err.
run() {
    local program=$1
    shift
    rm -f "$scratch/frames"
    QT_QPA_PLATFORM=offscreen ADAPTER_BACKEND=simulator ADAPTER_FRAME_LOG="$scratch/frames" \
        XDG_CONFIG_HOME="$scratch/config" timeout 10 "$program" "$@" >"$scratch/out" 2>"$scratch/err"
    status=$?
    [ $status -ne 124 ] || fail "$name $* still runs after 10 s"
    [ ! -s "$scratch/frames" ] || fail "$name $* started the program: it reached the adapter"
}

for program in "$@"; do
    name=$(basename "$program")
    for option in --help -h; do
        run "$program" $option
        [ $status -eq 0 ] || fail "$name $option ends with status $status"
        [ "$(head -1 "$scratch/out")" = "Usage: $program [options]" ] ||
            fail "$name $option prints no usage: $(head -3 "$scratch/out")"
        for listed in --help --version; do
            grep -q -- "$listed" "$scratch/out" || fail "$name $option does not list $listed"
        done
    done
    # Qt's own options stay Qt's.
    for arguments in --version -v "-platform offscreen --version"; do
        run "$program" $arguments
        [ $status -eq 0 ] || fail "$name $arguments ends with status $status"
        [ "$(cat "$scratch/out")" = "$name $version" ] ||
            fail "$name $arguments prints \"$(head -3 "$scratch/out")\", not \"$name $version\""
    done
    run "$program" --bogus
    [ $status -ne 0 ] && [ $status -ne 124 ] || fail "$name --bogus ends with status $status"
    grep -q "Unknown option 'bogus'" "$scratch/err" ||
        fail "$name --bogus says on standard error: $(head -3 "$scratch/err")"
    [ ! -s "$scratch/out" ] || fail "$name --bogus writes to standard output: $(head -3 "$scratch/out")"
done

[ $failures -eq 0 ] || exit 1
echo "command lines of $# programs answered"
