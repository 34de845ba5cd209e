#!/usr/bin/env bash
# Sets up, builds and starts the game; arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >&2
exec "$root/build/src/app/hookhammer" "$@"
