#!/usr/bin/env bash
# Builds Kestrova (Release) and makes the Debian package build/package/kestrova_<version>_<arch>.deb.
# Install it with `apt install ./build/package/kestrova_*.deb`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" run
build="$root/build/package"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build"
(cd "$build" && cpack -G DEB)
