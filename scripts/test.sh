#!/usr/bin/env bash
# Builds the Debug test build (AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every test: unit, display (under Xvfb) and a short benchmark pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
build="$root/build/debug"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTROVA_SANITIZE=ON -DBUILD_TESTING=ON >/dev/null
cmake --build "$build"
jobs=$(nproc)
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$jobs" "$@"
