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

files=()
while IFS= read -r file; do
    [ -f "$file" ] && files+=("$file")
done <<<"$changed"
if [ ${#files[@]} -eq 0 ]; then
    echo "check-format: no changed C++ files"
    exit 0
fi

# One formatter process per batch of files, batches in parallel: starting clang-format costs
# more than formatting a file.
run_batches() {
    printf '%s\0' "${files[@]}" | xargs -0 -n 25 -P "$(nproc)" "$formatter" --style=file "$@"
}
if $fix; then
    run_batches -i
    echo "check-format: formatted ${#files[@]} changed files"
    exit 0
fi
status=0
report=$(run_batches --dry-run --Werror 2>&1) || status=$?
mapfile -t unformatted < <(printf '%s\n' "$report" |
    sed -nE 's/^(.+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ "$status" -ne 0 ] && [ ${#unformatted[@]} -eq 0 ]; then
    printf '%s\n' "$report" >&2
    echo "check-format: $formatter failed" >&2
    exit 2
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
echo "check-format: ${#files[@]} changed files are formatted"
