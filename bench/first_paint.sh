#!/usr/bin/env bash
# When each program's frame window is first painted after the process starts, on the default
# simulated bench and on a bench of one adapter, and when the start's work was done and shown.
#   bench/first_paint.sh [BUILD_DIR]        (default: build)
# RUNS=N runs of each (default 5, the median is printed), SECONDS_PER_RUN=S seconds each run is
# left to go on before it is stopped (default 5), PLATFORM=offscreen (default) or xcb (the
# programs then run on an Xvfb server of the script's own).
#
# Each program runs with ADAPTER_BACKEND=simulator and Qt's widget-painting log
# (qt.widgets.painting), every line stamped with the wall clock to the millisecond. The times
# count from the moment the script executes the program. Qt 6.4's %{time process} is not used:
# it counts from the process's first log message, not from its start.
#   first paint  the first flush of the frame window (frmMain) to the screen;
#   last frame   the last transfer with a simulated adapter (the time the simulator last wrote
#                its frame log, ADAPTER_FRAME_LOG): the start and the adapters' attach work are
#                over (nothing else reaches an adapter while nobody uses the program);
#   last paint   the last line of the painting log before the run is stopped: the status bar
#                showing the chosen adapter's state once that work is over (nothing paints the
#                frame after that while nobody uses it).
set -euo pipefail
# $EPOCHREALTIME and awk write and read a decimal point, whatever the user's locale.
export LC_ALL=C.UTF-8
build=${1:-build}
runs=${RUNS:-5}
seconds=${SECONDS_PER_RUN:-5}
platform=${PLATFORM:-offscreen}

for program in Kelmora Pardune; do
    [ -x "$build/apps/$program" ] || {
        echo "$0: $build/apps/$program not found: build it first (./setup.sh build)" >&2
        exit 1
    }
done

dir=$(mktemp -d)
xvfb=
program_pid=
sleep_pid=
cleanup() {
    [ -z "$program_pid" ] || kill "$program_pid" "$sleep_pid" 2>/dev/null || true
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ "$platform" = xcb ]; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 50); do
        [ -s "$dir/display" ] && break
        sleep 0.1
    done
    [ -s "$dir/display" ] || { echo "$0: Xvfb did not start" >&2; exit 1; }
    DISPLAY=":$(cat "$dir/display")"
    export DISPLAY
fi

cat >"$dir/one.ini" <<'EOF'
; one adapter, a chip on each bus
[adapter]
serial = QV2000123456
i2c = 0x50 24LC256 demo
spi = 25LC640
EOF

# Settings of the runs' own, so a user's (Pardune's quick-start window) change nothing.
mkdir -p "$dir/config" "$dir/runtime"
chmod 700 "$dir/runtime"

run() { # program bench-file-or-empty log
    local program=$1 bench=$2 log=$3
    (
        export ADAPTER_BACKEND=simulator QT_QPA_PLATFORM="$platform" TZ=UTC
        export XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/runtime"
        export QT_LOGGING_RULES="qt.widgets.painting=true"
        export QT_MESSAGE_PATTERN="%{time hh:mm:ss.zzz} %{category} %{message}"
        if [ -n "$bench" ]; then export ADAPTER_BENCH="$bench"; else unset ADAPTER_BENCH; fi
        export ADAPTER_FRAME_LOG="$log.frames"
        echo "$EPOCHREALTIME" >"$log.start"
        exec "$build/apps/$program"
    ) >/dev/null 2>"$log" &
    program_pid=$!
    sleep "$seconds" &
    sleep_pid=$!
    wait "$sleep_pid" # a signal to the script ends this wait at once
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=
    stat -c %.3Y "$log.frames" 2>/dev/null >"$log.lastframe" || echo none >"$log.lastframe"
}

# Prints "FIRST FRAME LAST" in seconds since the start of the run (the log's UTC times of day; a
# run that crosses midnight is taken care of).
times() { # log
    awk -v start="$(cat "$1.start")" -v frame="$(cat "$1.lastframe")" '
        function since(clock,   p, t) {
            split(clock, p, ":")
            t = p[1] * 3600 + p[2] * 60 + p[3] - day
            if (t < -43200) t += 86400
            return t
        }
        BEGIN { day = start - int(start / 86400) * 86400 }
        $2 != "qt.widgets.painting" { next }
        first == "" && /Flushing QRegion.* of .*name="frmMain"\)/ { first = since($1) }
        { last = since($1) }
        END {
            if (first == "") { print "none none none"; exit }
            if (frame != "none") frame = sprintf("%.3f", frame - start)
            printf "%.3f %s %.3f\n", first, frame, last
        }' "$1"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR ? v[int((NR + 1) / 2)] : "none") }'
}

echo "platform $platform, $runs runs of $seconds s each, median seconds since the program started"
printf '%-8s %-12s %12s %12s %12s\n' program bench "first paint" "last frame" "last paint"
for program in Kelmora Pardune; do
    for bench in default "one adapter"; do
        : >"$dir/firsts"
        : >"$dir/frames"
        : >"$dir/lasts"
        for i in $(seq "$runs"); do
            file=
            [ "$bench" = default ] || file="$dir/one.ini"
            rm -f "$dir/log.frames"
            run "$program" "$file" "$dir/log"
            read -r first frame last < <(times "$dir/log")
            if [ "$first" = none ]; then
                echo "$0: $program ($bench bench, run $i) logged no paint of its frame window" >&2
                exit 1
            fi
            if awk -v l="$last" -v s="$seconds" 'BEGIN { exit !(l > s - 0.5) }'; then
                echo "$0: $program ($bench bench, run $i) still painted at ${last} s:" \
                    "give it more time (SECONDS_PER_RUN)" >&2
            fi
            echo "$first" >>"$dir/firsts"
            echo "$frame" >>"$dir/frames"
            echo "$last" >>"$dir/lasts"
        done
        printf '%-8s %-12s %12s %12s %12s\n' "$program" "$bench" "$(median <"$dir/firsts")" \
            "$(median <"$dir/frames")" "$(median <"$dir/lasts")"
    done
done
