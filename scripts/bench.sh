#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them with real figures.
# Usage: scripts/bench.sh [benchmark name filter]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
for exe in "$build"/bench/*; do
    [ -x "$exe" ] && [ -f "$exe" ] || continue
    case "$(basename "$exe")" in *${1:-}*) "$exe" ;; esac
done
# Whole-app figures, measured on the Release binary under Xvfb.
for script in "$root"/bench/*.sh; do
    case "$(basename "$script")" in *${1:-}*) "$script" "$build/src/kestrova" ;; esac
done
