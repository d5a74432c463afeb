#!/usr/bin/env bash
# install_test.sh BUILD_DIR SOURCE_DIR
# `cmake --install` into a scratch prefix puts exactly the programs, the udev rule, the desktop
# entries, the icons, the copyright notice, the changelog and the manual pages in their places,
# each program's page naming the udev rule where it was installed;
# `cpack -G DEB` packs the same files under /usr, the programs stripped, with the run-time packages
# as dependencies and a maintainer with a mail address, and lintian finds nothing to report.
set -euo pipefail
build=$1
source=$2
source "$(dirname "$0")/checks.sh"

expected="bin/Kelmora
bin/Pardune
bin/imageconv
lib/udev/rules.d/60-kelmora-adapters.rules
share/applications/kelmora.desktop
share/applications/pardune.desktop
share/doc/kelmora-pardune/changelog.gz
share/doc/kelmora-pardune/copyright
share/icons/hicolor/48x48/apps/kelmora.png
share/icons/hicolor/48x48/apps/pardune.png
share/icons/hicolor/scalable/apps/kelmora.svg
share/icons/hicolor/scalable/apps/pardune.svg
share/man/man1/Kelmora.1.gz
share/man/man1/Pardune.1.gz
share/man/man1/imageconv.1.gz"

# names_rule PROGRAM PAGE RULE: the manual page PAGE (gzip-compressed) of PROGRAM names the udev
# rule at RULE, where the install put it.
names_rule() {
    local said
    said=$(zcat "$2" | MANWIDTH=200 man -l - 2>/dev/null |
        sed -n 's/^ *\([^ ]*-adapters\.rules\)$/\1/p')
    [ "$said" = "$3" ] || fail "$1.1 names the udev rule \"$said\", not $3, where it is installed"
}

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
files=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$files" = "$expected" ] || fail "installed files differ:"$'\n'"$files"

for program in Kelmora Pardune imageconv; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done
"$prefix/bin/imageconv" --help | grep -q '^Usage: imageconv' || fail "bin/imageconv does not run"
cmp -s "$prefix/lib/udev/rules.d/60-kelmora-adapters.rules" \
    "$source/packaging/60-kelmora-adapters.rules" || fail "the udev rule differs from packaging/"
for program in Kelmora Pardune; do
    names_rule $program "$prefix/share/man/man1/$program.1.gz" \
        "$prefix/lib/udev/rules.d/60-kelmora-adapters.rules"
done

# Each desktop entry is valid, starts its program from bin and names its installed icons.
for name in kelmora pardune; do
    entry=$prefix/share/applications/$name.desktop
    desktop-file-validate "$entry" || fail "$name.desktop is not valid"
    exec=$(sed -n 's/^Exec=//p' "$entry")
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -x "$prefix/bin/$exec" ] || fail "$name.desktop starts \"$exec\", which is not in bin"
    [ "$icon" = "$name" ] || fail "$name.desktop names the icon \"$icon\""
    grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ||
        fail "$icon.svg is no SVG picture"
    # A PNG of 48 x 48 pixels: the signature, then the IHDR chunk's width and height.
    header=$(od -An -tx1 -N24 "$prefix/share/icons/hicolor/48x48/apps/$icon.png" | tr -d ' \n')
    [ "$header" = "89504e470d0a1a0a0000000d4948445200000030"00000030 ] ||
        fail "$icon.png is no PNG of 48 x 48 pixels ($header)"
done

# The Debian package of the same build: the same files below /usr, and its dependencies.
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb" >/dev/null)
shopt -s nullglob
packages=("$scratch"/deb/*.deb)
if [ ${#packages[@]} -ne 1 ]; then
    fail "cpack made ${#packages[@]} packages"
else
    deb=${packages[0]}
    listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | LC_ALL=C sort)
    [ "$listed" = "$expected" ] || fail "the package holds other files:"$'\n'"$listed"
    [ "$(dpkg-deb -f "$deb" Package)" = kelmora-pardune ] || fail "package name"
    maintainer=$(dpkg-deb -f "$deb" Maintainer)
    address='^[^<>]*[^<> ] <[^<>@ ]+@[^<>@ ]+\.[^<>@ ]+>$'
    [[ $maintainer =~ $address ]] ||
        fail "the maintainer \"$maintainer\" is not \"Name <address>\""
    # Debian's copyright notice in its machine-readable form, in the package's doc folder.
    root=$scratch/root
    dpkg-deb -x "$deb" "$root"
    copyright=$root/usr/share/doc/kelmora-pardune/copyright
    if [ ! -f "$copyright" ]; then
        fail "the package has no /usr/share/doc/kelmora-pardune/copyright"
    else
        [ "$(head -1 "$copyright")" = \
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
            fail "the copyright file is not in Debian's machine-readable format"
        for field in Files Copyright License; do
            grep -q "^$field: [^ ]" "$copyright" || fail "the copyright file has no $field field"
        done
    fi
    # Debian's own checks: nothing to report (no error, no warning). The newest changelog entry is
    # the package's version, and each program's manual page names it and lists its options.
    # (Its notes on standard error, such as one on running as root, are no finding.)
    if ! lintian --fail-on error,warning "$deb" >"$scratch/lintian" 2>"$scratch/lintian-notes" ||
        [ -s "$scratch/lintian" ]; then
        fail "lintian reports:"$'\n'"$(cat "$scratch/lintian" "$scratch/lintian-notes")"
    fi
    version=$(dpkg-deb -f "$deb" Version)
    newest=$(zcat "$root/usr/share/doc/kelmora-pardune/changelog.gz" | head -1)
    [[ $newest == "kelmora-pardune ($version) "* ]] ||
        fail "the changelog's newest entry is \"$newest\", not version $version"
    for program in Kelmora Pardune imageconv; do
        page=$root/usr/share/man/man1/$program.1.gz
        [ -f "$page" ] || continue
        text=$(zcat "$page" | MANWIDTH=200 man -l - 2>/dev/null)
        grep -q "^ *$program - " <<<"$text" || fail "$program.1 does not name $program"
        options=(--help)
        [ $program = imageconv ] && options+=(--size --strict) || options+=(--version)
        for option in "${options[@]}"; do
            grep -q -- "$option" <<<"$text" || fail "$program.1 does not list $option"
        done
        [ $program = imageconv ] ||
            names_rule $program "$page" /usr/lib/udev/rules.d/60-kelmora-adapters.rules
    done
    # The programs are stripped: no symbol table, no debug information.
    for program in Kelmora Pardune imageconv; do
        [ -f "$root/usr/bin/$program" ] || continue
        sections=$(readelf -SW "$root/usr/bin/$program" |
            { grep -oE '\.(symtab|debug_[a-z_]+)' || true; } | sort -u | tr '\n' ' ')
        [ -z "$sections" ] || fail "the package's bin/$program keeps the sections $sections"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6printsupport6 \
        qt6-qpa-plugins libusb-1.0-0 libc6 libstdc++6; do
        echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$needed" ||
            fail "the package does not depend on $needed: $depends"
    done
    # Every library a program names is in a package the package depends on (the sanitizer
    # run-time libraries of a test build aside: no package is made of such a build).
    for program in Kelmora Pardune imageconv; do
        needed=$(objdump -p "$prefix/bin/$program" | awk '$1 == "NEEDED" {print $2}')
        ldd "$prefix/bin/$program" >"$scratch/ldd"
        for soname in $needed; do
            case $soname in libasan.so.* | libubsan.so.*) continue ;; esac
            # The file the loader takes, under each of its names on a merged /usr.
            file=$(awk -v s="$soname" '$1 == s {print $3}' "$scratch/ldd")
            echo "$soname $file ${file#/usr} /usr$file"
        done
    done | sort -u >"$scratch/needed"
    # One look-up in the package database for all of them.
    awk '{print $2; print $3; print $4}' "$scratch/needed" | sort -u |
        xargs dpkg-query -S 2>/dev/null >"$scratch/owners" || true
    while read -r soname names; do
        owner=$(for name in $names; do
            awk -v f="$name" '$NF == f {sub(/:.*/, "", $1); print $1}' "$scratch/owners"
        done | head -1)
        [ -n "$owner" ] || { fail "no installed package holds $soname"; continue; }
        echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$owner" ||
            fail "$soname is a library of $owner, which the package does not depend on"
    done <"$scratch/needed"
fi

[ $failures -eq 0 ] || exit 1
echo "installed and packaged: $(echo "$expected" | wc -l) files"
