#!/usr/bin/env bash
# Builds Kestrova (Release) and starts it on the current X display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" run
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build/release" --target kestrova
exec "$root/build/release/src/kestrova" "$@"
