#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite; first the quick source checks (include edges,
# formatting of changed files), so a stray include or format slip fails in seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/check-includes.sh"
"$root/scripts/check-format.sh"
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j "$(nproc)" --timeout 300
