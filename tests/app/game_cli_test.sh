#!/usr/bin/env bash
# hookhammer's command line as a user first tries it: help, a scene that is not a level.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # description, then a command that must succeed
    local what=$1
    shift
    if ! "$@"; then
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}
export HOME=$work  # no settings file of the machine's user

"$bin" --help >"$work/out" 2>&1
check "--help exits 0" test $? -eq 0
check "--help names --capture" grep -q -- "--capture" "$work/out"

"$bin" --level Login --headless --frames 1 >"$work/out" 2>&1
check "a scene that is not a level is refused" test $? -eq 2
check "with the levels listed" grep -q "is not a level; levels:.*Playground" "$work/out"

"$bin" --level NoSuchLevel --headless --frames 1 >/dev/null 2>&1
check "an unknown level is refused" test $? -eq 2

exit $((failures > 0))
