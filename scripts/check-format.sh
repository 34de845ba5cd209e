#!/usr/bin/env bash
# Checks that every C++ file changed since the format base is as clang-format 14 writes it with
# the repository's .clang-format; --fix formats those files in place instead.
# "Changed" is deterministic and needs no upstream: the files that differ between the commit in
# .ci/format-base and the working tree (commits since the base plus uncommitted edits), and
# untracked ones. Files nobody touched since the base are left alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

fix=false
case "${1:-}" in
    --fix) fix=true ;;
    "") ;;
    *)
        echo "usage: scripts/check-format.sh [--fix]" >&2
        exit 2
        ;;
esac

formatter=""
for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then
        formatter=$candidate
        break
    fi
done
if [ -z "$formatter" ]; then
    echo "check-format: clang-format is missing (scripts/deps.sh installs it)" >&2
    exit 2
fi
version=$("$formatter" --version | grep -oE '[0-9]+\.[0-9.]+' | head -n1)
if [ "${version%%.*}" != 14 ]; then
    echo "check-format: needs clang-format 14, $formatter is $version" >&2
    exit 2
fi

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "check-format: not a git checkout, nothing to compare with; skipped"
    exit 0
fi
cpp=('*.h' '*.hpp' '*.cpp' '*.cc')
base=$(tr -d '[:space:]' <.ci/format-base)
reachable() { git rev-parse -q --verify "$1^{commit}" >/dev/null; }
if ! reachable "$base" && [ "$(git rev-parse --is-shallow-repository)" = true ]; then
    echo "check-format: shallow clone, fetching the history back to the format base"
    git fetch -q --unshallow 2>/dev/null || true
fi
if reachable "$base"; then
    changed=$(git diff --name-only --diff-filter=d "$base" -- "${cpp[@]}")
elif reachable HEAD~1; then
    echo "check-format: base $base is not in this clone; checking the files of HEAD's commit"
    changed=$(git diff --name-only --diff-filter=d HEAD~1 -- "${cpp[@]}")
else
    echo "check-format: a clone of one commit cannot tell changed files apart; skipped"
    exit 0
fi
changed=$(printf '%s\n%s\n' "$changed" "$(git ls-files --others --exclude-standard -- "${cpp[@]}")" |
    sed '/^$/d' | sort -u)

checked=0
unformatted=()
while IFS= read -r file; do
    [ -f "$file" ] || continue
    checked=$((checked + 1))
    if $fix; then
        "$formatter" -i --style=file "$file"
    elif ! "$formatter" --style=file "$file" | cmp -s - "$file"; then
        unformatted+=("$file")
    fi
done <<<"$changed"

if $fix; then
    echo "check-format: formatted $checked changed files"
    exit 0
fi
if [ ${#unformatted[@]} -gt 0 ]; then
    for file in "${unformatted[@]:0:3}"; do
        "$formatter" --style=file "$file" | diff -u --label "$file" --label "$file (formatted)" \
            "$file" - | head -n 30 || true
    done
    printf 'check-format: not formatted: %s\n' "${unformatted[@]}" >&2
    echo "check-format: run scripts/check-format.sh --fix" >&2
    exit 1
fi
echo "check-format: $checked changed files are formatted"
