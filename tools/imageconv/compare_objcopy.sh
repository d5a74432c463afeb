#!/bin/sh
# Compares imageconv with objcopy converting a binary image to Intel HEX: median wall time, CPU
# time (user + system) and peak memory (maximum resident set size) over RUNS alternating runs
# each. On a busy machine the wall time follows the load; the CPU time is the steadier figure.
#   tools/imageconv/compare_objcopy.sh [IMAGECONV] [MEGABYTES] [RUNS]
# Needs GNU time (/usr/bin/time) and binutils; works in a temporary folder (TMPDIR).
set -eu
conv=${1:-build-rel/tools/imageconv/imageconv}
mb=${2:-16}
runs=${3:-9}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
head -c $((mb * 1048576)) /dev/urandom >"$dir/in.bin"

measure() { # label command...
    label=$1
    shift
    /usr/bin/time -f "%e %M %U %S" -o "$dir/t" "$@" >/dev/null
    awk -v l="$label" '{printf "%s %s %s %.2f\n", l, $1, $2, $3 + $4}' "$dir/t" >>"$dir/all"
}
i=0
while [ $i -lt "$runs" ]; do
    measure objcopy objcopy -I binary -O ihex "$dir/in.bin" "$dir/objcopy.hex"
    measure imageconv "$conv" --size $((mb * 1048576)) "$dir/in.bin" "$dir/imageconv.hex"
    i=$((i + 1))
done
# Both files hold the same bytes.
"$conv" --size $((mb * 1048576)) "$dir/objcopy.hex" "$dir/back.bin"
cmp -s "$dir/back.bin" "$dir/in.bin" || { echo "objcopy's file reads back differently" >&2; exit 1; }
"$conv" --size $((mb * 1048576)) "$dir/imageconv.hex" "$dir/back.bin"
cmp -s "$dir/back.bin" "$dir/in.bin" || { echo "imageconv's file reads back differently" >&2; exit 1; }

median() { # label column
    grep "^$1 " "$dir/all" | awk -v c="$2" '{print $c}' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}
ot=$(median objcopy 2); it=$(median imageconv 2)
om=$(median objcopy 3); im=$(median imageconv 3)
oc=$(median objcopy 4); ic=$(median imageconv 4)
echo "$mb MB bin -> hex, median of $runs runs"
echo "objcopy:   $ot s wall, $oc s CPU, $om KB"
echo "imageconv: $it s wall, $ic s CPU, $im KB"
awk -v a="$it" -v b="$ot" -v e="$ic" -v f="$oc" -v c="$im" -v d="$om" \
    'BEGIN {printf "ratio:     wall %.2f, CPU %.2f, memory %.2f\n", a / b, e / f, c / d}'
