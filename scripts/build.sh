#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info), or into $HOOKHAMMER_BUILD_DIR;
# extra args go to cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$root/${HOOKHAMMER_BUILD_DIR:-build}
"$root/scripts/deps.sh"
warn_as_error=OFF
[ "${CI:-}" = "true" ] && warn_as_error=ON
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHOOKHAMMER_WERROR=$warn_as_error "$@"
cmake --build "$dir"
