#!/usr/bin/env bash
# Builds the Debug test build (AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every test: a few seconds of each fuzz target, then unit, display
# (under Xvfb) and a short benchmark pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
build="$root/build/debug"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTROVA_SANITIZE=ON -DBUILD_TESTING=ON >/dev/null
cmake --build "$build"
# Every loader's fuzz target runs a few seconds (clang + libFuzzer), so an
# input that breaks one is found again; KESTROVA_FUZZ_SECONDS=0 leaves it out.
fuzz_seconds=${KESTROVA_FUZZ_SECONDS:-3}
[ "$fuzz_seconds" -gt 0 ] && "$root/scripts/fuzz.sh" all "$fuzz_seconds"
jobs=$(nproc)
status=0
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$jobs" -LE display "$@" || status=$?
# The display tests drive a real X server, window manager and drag and drop on
# a machine that may be busy: one that loses such a race gets a second try,
# and its first failure stays in the output above the retry.
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$jobs" -L display --repeat until-pass:2 "$@" ||
    status=$?
exit "$status"
