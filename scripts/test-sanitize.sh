#!/usr/bin/env bash
# A second build with AddressSanitizer and UBSan (FV_SANITIZE=address,undefined) in build-asan/
# (or $FV_SANITIZE_BUILD_DIR): the core, fvcli, fvdrive, the unit and end-to-end tests and the
# fuzz replays, run under the sanitizers. The windows' tests stay in the plain build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
build=${FV_SANITIZE_BUILD_DIR:-$top/build-asan}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFV_SANITIZE=address,undefined >/dev/null
targets=$(cmake --build "$build" --target help | sed -n 's/^\(unit_[a-z_]*\|e2e_tests\|fuzz_[a-z_]*\|fvcli\|fvdrive\):.*/\1/p')
# shellcheck disable=SC2086
cmake --build "$build" -j "$(nproc)" --target $targets
cd "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The link to every address waits out 253 silent stations for four minutes: time, not memory.
ctest --output-on-failure -j "$(nproc)" --timeout 900 -L 'unit|e2e|fuzz' -E 'AllStationsWithOnlyStation17'
