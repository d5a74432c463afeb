# Sourced by the scripts of this folder: a scratch folder removed on exit, and fail(), which
# reports a fault on standard error and counts it in $failures; the script ends with
# `[ $failures -eq 0 ] || exit 1`.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
