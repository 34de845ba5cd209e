#!/usr/bin/env bash
# Checks every #include under src/ against scripts/include-graph.rules and lists the edges
# that no rule allows. Exit status 1 when there is one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

files=$(mktemp)
trap 'rm -f "$files"' EXIT
find src -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) | sort >"$files"

# grep lists FILE:LINE:TEXT; awk reads the rules, then the file list, then the includes.
xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' <"$files" |
    awk -v rules="scripts/include-graph.rules" -v files="$files" '
    function glob_to_regex(g,    r) {
        r = g
        gsub(/[.+?()|{}^$\[\]]/, "\\\\&", r)
        gsub(/\*/, ".*", r)
        return "^" r "$"
    }
    function top(path,    n, a) { n = split(path, a, "/"); return a[1] }
    function normalize(path,    n, a, out, i, k, parts) {
        n = split(path, a, "/"); k = 0
        for (i = 1; i <= n; i++) {
            if (a[i] == "." || a[i] == "") continue
            if (a[i] == ".." && k > 0) { k--; continue }
            parts[++k] = a[i]
        }
        out = parts[1]
        for (i = 2; i <= k; i++) out = out "/" parts[i]
        return out
    }
    function allowed(kind, from, to,    i, j, n, pats) {
        for (i = 1; i <= nrules; i++) {
            if (rule_kind[i] != kind || from !~ rule_from[i]) continue
            n = split(rule_to[i], pats, " ")
            for (j = 1; j <= n; j++) if (to ~ pats[j]) return 1
        }
        return 0
    }
    BEGIN {
        while ((getline line < rules) > 0) {
            sub(/#.*/, "", line)
            n = split(line, f, /[[:space:]]+/)
            start = (f[1] == "") ? 2 : 1
            if (n < start + 1) continue
            ++nrules
            if (substr(f[start], 1, 1) == "<") {
                rule_kind[nrules] = "lib"
                rule_lib[nrules] = substr(f[start], 2)
                rule_from[nrules] = ""
                list = ""
                for (i = start + 1; i <= n; i++) list = list " " glob_to_regex(f[i])
                rule_to[nrules] = list
            } else {
                rule_kind[nrules] = "src"
                rule_from[nrules] = glob_to_regex(f[start])
                list = ""
                for (i = start + 1; i <= n; i++) list = list " " glob_to_regex(f[i])
                rule_to[nrules] = list
            }
        }
        while ((getline line < files) > 0) exists[line] = 1
        bad = 0
    }
    {
        # FILE:LINE:#include "x" or <x>
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        lineno = rest; sub(/:.*/, "", lineno)
        text = substr(rest, length(lineno) + 2)
        from = substr(file, 5)   # below src/
        if (match(text, /<[^>]+>/)) {
            header = substr(text, RSTART + 1, RLENGTH - 2)
            for (i = 1; i <= nrules; i++) {
                if (rule_kind[i] != "lib") continue
                if (substr(header, 1, length(rule_lib[i])) != rule_lib[i]) continue
                n = split(rule_to[i], pats, " "); ok = 0
                for (j = 1; j <= n; j++) if (from ~ pats[j]) ok = 1
                if (!ok) { printf "%s:%s: <%s> may not be included here\n", file, lineno, header; bad = 1 }
            }
            next
        }
        if (!match(text, /"[^"]+"/)) next
        inc = substr(text, RSTART + 1, RLENGTH - 2)
        dir = file; sub(/\/[^\/]*$/, "", dir)
        target = normalize(dir "/" inc)
        if (!(target in exists)) target = normalize("src/" inc)
        if (!(target in exists)) next   # a generated or library header
        to = substr(target, 5)
        if (top(from) == top(to) || allowed("src", from, to)) next
        printf "%s:%s: %s -> %s is not an allowed edge\n", file, lineno, from, to
        bad = 1
    }
    END {
        if (bad) {
            print "check-includes: edges above are not allowed by scripts/include-graph.rules" > "/dev/stderr"
            exit 1
        }
    }'
echo "check-includes: every include under src/ follows scripts/include-graph.rules"
