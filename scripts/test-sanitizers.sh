#!/usr/bin/env bash
# Builds everything but the benchmarks into build-asan/ with AddressSanitizer (leaks included)
# and UndefinedBehaviorSanitizer, and runs the whole test suite there. -O0 with line tables
# keeps the build about as quick as the normal one; undefined behaviour stops the test at its
# first report. Extra args go to cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
warn_as_error=OFF
[ "${CI:-}" = "true" ] && warn_as_error=ON
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
    -DHOOKHAMMER_SANITIZE=address,undefined -DHOOKHAMMER_BENCH=OFF \
    -DHOOKHAMMER_WERROR=$warn_as_error "$@"
cmake --build "$root/build-asan"
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cd "$root/build-asan"
ctest --output-on-failure -j "$(nproc)" --timeout 600
