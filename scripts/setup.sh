#!/usr/bin/env bash
# Installs whatever the packages list names and this machine lacks.
# Usage: scripts/setup.sh run|test
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/packages.sh"

wanted=("${KESTROVA_BUILD_PACKAGES[@]}" "${KESTROVA_RUN_PACKAGES[@]}")
[ "${1:-run}" = test ] && wanted+=("${KESTROVA_TEST_PACKAGES[@]}")

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "kestrova: installing ${missing[*]}"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "kestrova: need root or sudo to install packages" >&2; exit 1; }
    as_root=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The speech recogniser's sources come from npm.
"$here/whisper-sources.sh"
