#!/usr/bin/env bash
# Builds everything but the benchmarks into build-asan/ with AddressSanitizer (leaks included)
# and UndefinedBehaviorSanitizer, and runs the whole test suite there; undefined behaviour stops
# the test at its first report. The game and tools build at -O1 so the simulations run at a
# fair speed, the test bodies at -O0 (cheap to compile); line tables are enough for the
# reports' stacks. Extra args go to cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

# The build runs the test programs too (to list their cases), so the options come first.
# LeakSanitizer stops the process's threads to look for leaks, which some containers forbid;
# there the leak check is off (said so) rather than every test failing on the sanitizer itself.
leaks=1
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'int main(void) { return 0; }\n' >"$probe/probe.c"
cc -fsanitize=address "$probe/probe.c" -o "$probe/probe"
if ! ASAN_OPTIONS=detect_leaks=1 "$probe/probe" >/dev/null 2>&1; then
    echo "test-sanitizers: LeakSanitizer cannot run here; leak checking is off"
    leaks=0
fi
export ASAN_OPTIONS=detect_leaks=$leaks:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0

HOOKHAMMER_BUILD_DIR=build-asan "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" \
    -DHOOKHAMMER_SANITIZE=address,undefined -DHOOKHAMMER_BENCH=OFF "$@"
cd "$root/build-asan"
ctest --output-on-failure -j "$(nproc)" --timeout 600
