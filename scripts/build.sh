#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info); extra args go to cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
warn_as_error=OFF
[ "${CI:-}" = "true" ] && warn_as_error=ON
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHOOKHAMMER_WERROR=$warn_as_error "$@"
cmake --build "$root/build"
