#!/usr/bin/env bash
# hookhammer-editor end to end: listing, re-saving, templates and the failure statuses.
set -u
bin=$1
fixture=$2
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

cp "$fixture"/MapInfoData*.txt "$work"/
expected='0 1 2 008Flag 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
0 5 0 000Pool 3 1 1 1 1 1 1 1 1 1 1 1 1 1 1
1 0 0 100Rock 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1'
out=$("$bin" --data "$work" --list)
check "--list exits 0" test $? -eq 0
check "--list prints the items sorted by layer, x, y" test "$out" = "$expected"

"$bin" --data "$work" --resave
check "--resave exits 0" test $? -eq 0
check "--resave writes layer 0 back byte for byte" cmp -s "$work/MapInfoDataOne.txt" "$fixture/MapInfoDataOne.txt"
check "--resave writes layer 1 back byte for byte" cmp -s "$work/MapInfoDataTwo.txt" "$fixture/MapInfoDataTwo.txt"

templates=$("$bin" --templates)
check "--templates exits 0" test $? -eq 0
check "24 templates" test "$(echo "$templates" | wc -l)" -eq 24
check "tab 0 first" test "$(echo "$templates" | head -1)" = 000Pool
check "tab 1 follows tab 0" test "$(echo "$templates" | sed -n 12p)" = 100Rock

"$bin" --data "$work/missing" --list >/dev/null 2>"$work/err"
check "an unreadable folder fails" test $? -ne 0
check "with a message" test -s "$work/err"
check "and is not created" test ! -e "$work/missing"

printf '\x80' >"$work/MapInfoDataOne.txt"
out=$("$bin" --data "$work" --list 2>"$work/err")
check "a damaged layer still lists" test $? -eq 0
check "the other layer" test "$out" = "1 0 0 100Rock 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"
check "with a warning" test -s "$work/err"
mkdir "$work/MapInfoDataOne.txt.bak"
"$bin" --data "$work" --resave 2>/dev/null
check "--resave refuses to save over a damaged file it cannot copy" test $? -ne 0
check "which stays as it was" test "$(od -An -tx1 "$work/MapInfoDataOne.txt" | tr -d ' ')" = 80
rmdir "$work/MapInfoDataOne.txt.bak"
"$bin" --data "$work" --resave 2>"$work/err"
check "--resave saves over a damaged file once it is copied" test $? -eq 0
check "the copy holds the damaged bytes" test "$(od -An -tx1 "$work/MapInfoDataOne.txt.bak" | tr -d ' ')" = 80
check "and the warning names the copy" grep -q "MapInfoDataOne.txt.bak" "$work/err"

"$bin" >/dev/null 2>&1
check "no command is a usage error" test $? -eq 2

help=$("$bin" --help 2>"$work/err")
check "--help exits 0" test $? -eq 0
check "--help lists the flags" grep -q -- "--templates" <<<"$help"
check "--help writes no error" test ! -s "$work/err"

exit $((failures > 0))
