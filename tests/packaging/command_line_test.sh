#!/usr/bin/env bash
# command_line_test.sh VERSION PROGRAM...
# Each program answers --help and --version on standard output with status 0, and refuses an
# unknown option or an argument with a message on standard error and status 1, all with no window
# system at hand (no display, no platform chosen) and before its frame window exists: the
# simulated adapter's frame log stays empty and the program ends at once. Qt's own options stay
# Qt's, in the forms Qt reads them: with them alone the program starts; a value joined to one whose
# value Qt reads only as the next argument (-platform=name) is refused as an unknown option.
set -uo pipefail
version=$1
shift
source "$(dirname "$0")/checks.sh"

# The programs run with no display and no platform (what needs a window system fails), on the
# simulated adapter, whose frames go to $scratch/frames.
bare=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM
    ADAPTER_BACKEND=simulator ADAPTER_FRAME_LOG="$scratch/frames" XDG_CONFIG_HOME="$scratch/config")

# run PROGRAM ARGUMENT...: the exit status in $status, the outputs in $scratch/out and
# $scratch/err.
run() {
    local program=$1
    shift
    rm -f "$scratch/frames"
    "${bare[@]}" timeout 10 "$program" "$@" >"$scratch/out" 2>"$scratch/err"
    status=$?
    [ $status -ne 124 ] || fail "$name $* still runs after 10 s"
    [ ! -s "$scratch/frames" ] || fail "$name $* started the program: it reached the adapter"
}

# starts PROGRAM ARGUMENT...: the program runs on until it reaches the simulated adapter (its
# first frame in the log), then it is ended.
starts() {
    local program=$1
    shift
    rm -f "$scratch/frames"
    "${bare[@]}" "$program" "$@" >"$scratch/out" 2>"$scratch/err" &
    local pid=$! waited=0
    while [ ! -s "$scratch/frames" ] && kill -0 $pid 2>/dev/null && [ $waited -lt 600 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    if [ -s "$scratch/frames" ]; then
        kill $pid 2>/dev/null
        wait $pid 2>/dev/null
    else
        kill $pid 2>/dev/null
        wait $pid
        fail "$name $* did not start (status $?): $(head -3 "$scratch/err")"
    fi
}

for program in "$@"; do
    name=$(basename "$program")
    for option in --help -h; do
        run "$program" $option
        [ $status -eq 0 ] || fail "$name $option ends with status $status: $(head -3 "$scratch/err")"
        [ "$(head -1 "$scratch/out")" = "Usage: $program [options]" ] ||
            fail "$name $option prints no usage: $(head -3 "$scratch/out")"
        for listed in --help --version; do
            grep -q -- "$listed" "$scratch/out" || fail "$name $option does not list $listed"
        done
    done
    run "$program" --help-all
    [ $status -eq 0 ] && grep -q -- "--platform <name>" "$scratch/out" ||
        fail "$name --help-all ends with status $status and does not list Qt's -platform"
    # Qt's own options stay Qt's.
    for arguments in --version -v "-platform offscreen --version" "--reverse -v"; do
        run "$program" $arguments
        [ $status -eq 0 ] || fail "$name $arguments ends with status $status: $(head -3 "$scratch/err")"
        [ "$(cat "$scratch/out")" = "$name $version" ] ||
            fail "$name $arguments prints \"$(head -3 "$scratch/out")\", not \"$name $version\""
    done
    # Refused: the arguments, then what standard error says.
    while IFS='|' read -r arguments said; do
        run "$program" $arguments
        [ $status -eq 1 ] || fail "$name $arguments ends with status $status, not 1"
        [ "$(cat "$scratch/err")" = "$name: $said" ] ||
            fail "$name $arguments says on standard error \"$(head -3 "$scratch/err")\", not \"$name: $said\""
        [ ! -s "$scratch/out" ] || fail "$name $arguments writes to standard output: $(head -3 "$scratch/out")"
    done <<'CASES'
--bogus|Unknown option 'bogus'.
extra|Unexpected argument 'extra'.
file.hex|Unexpected argument 'file.hex'.
-platform offscreen file.hex|Unexpected argument 'file.hex'.
-platform=offscreen|Unknown option 'platform=offscreen'.
--platform=offscreen --version|Unknown option 'platform=offscreen'.
CASES
    for arguments in "-platform offscreen" "-platform offscreen -style fusion --reverse" \
        "-platform offscreen -style=fusion -qwindowtitle -platform=x"; do
        starts "$program" $arguments
    done
done

[ $failures -eq 0 ] || exit 1
echo "command lines of $# programs answered"
