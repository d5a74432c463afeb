#!/bin/sh
# Compares imageconv with objcopy in both directions, a binary image to Intel HEX and that HEX
# file back to a binary image: median wall time, CPU time (user + system) and peak memory
# (maximum resident set size) over RUNS alternating runs each. Both read the same input in each
# direction (the HEX file is objcopy's). On a busy machine the wall time follows the load; the
# CPU time is the steadier figure.
#   tools/imageconv/compare_objcopy.sh [IMAGECONV] [MEGABYTES] [RUNS]
# Needs GNU time (/usr/bin/time) and binutils; works in a temporary folder (TMPDIR).
set -eu
conv=${1:-build-rel/tools/imageconv/imageconv}
mb=${2:-16}
runs=${3:-9}
size=$((mb * 1048576))
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
head -c $size /dev/urandom >"$dir/in.bin"

measure() { # label command...
    label=$1
    shift
    /usr/bin/time -f "%e %M %U %S" -o "$dir/t" "$@" >/dev/null
    awk -v l="$label" '{printf "%s %s %s %.2f\n", l, $1, $2, $3 + $4}' "$dir/t" >>"$dir/all"
}
i=0
while [ $i -lt "$runs" ]; do
    measure objcopy-bin2hex objcopy -I binary -O ihex "$dir/in.bin" "$dir/objcopy.hex"
    measure imageconv-bin2hex "$conv" --size $size "$dir/in.bin" "$dir/imageconv.hex"
    measure objcopy-hex2bin objcopy -I ihex -O binary "$dir/objcopy.hex" "$dir/objcopy.bin"
    measure imageconv-hex2bin "$conv" --size $size "$dir/objcopy.hex" "$dir/imageconv.bin"
    i=$((i + 1))
done
# Every file holds the same bytes.
for f in objcopy.bin imageconv.bin; do
    cmp -s "$dir/$f" "$dir/in.bin" || { echo "$f differs from the image" >&2; exit 1; }
done
"$conv" --size $size "$dir/imageconv.hex" "$dir/back.bin"
cmp -s "$dir/back.bin" "$dir/in.bin" || { echo "imageconv's file reads back differently" >&2; exit 1; }

median() { # label column
    grep "^$1 " "$dir/all" | awk -v c="$2" '{print $c}' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}
for direction in "bin2hex bin -> hex" "hex2bin hex -> bin"; do
    key=${direction%% *}
    ot=$(median objcopy-$key 2); it=$(median imageconv-$key 2)
    om=$(median objcopy-$key 3); im=$(median imageconv-$key 3)
    oc=$(median objcopy-$key 4); ic=$(median imageconv-$key 4)
    echo "$mb MB ${direction#* }, median of $runs runs"
    echo "objcopy:   $ot s wall, $oc s CPU, $om KB"
    echo "imageconv: $it s wall, $ic s CPU, $im KB"
    awk -v a="$it" -v b="$ot" -v e="$ic" -v f="$oc" -v c="$im" -v d="$om" \
        'BEGIN {printf "ratio:     wall %.2f, CPU %.2f, memory %.2f\n", a / b, (f > 0 ? e / f : 0), c / d}'
done
