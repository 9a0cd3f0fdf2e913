#!/usr/bin/env bash
# The cat window's memory: the display tests' probe over the real window (a
# sprite sheet, a coin ledger, the pages) opens it on the wardrobe page in a
# private Xvfb, so every card in view is drawn, then closes it. VmRSS with its
# anonymous part while it is open and after its release (half a second after
# closing, when the sheet is trimmed to the worn coat).
# Usage: bench/cat_window_memory.sh CAT_WINDOW_PROBE [SETTLE_SECONDS]
set -euo pipefail
probe=$(realpath "$1")
settle=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/display/harness.sh" "$probe" "$(mktemp -d)/cat_window_memory"
start_display 1920x1080

memory() { awk '/^VmRSS/ {r = $2} /^RssAnon/ {a = $2} END {printf "VmRSS %.1f MiB (anonymous %.1f)", r / 1024, a / 1024}' \
    "/proc/$PROBE_PID/status"; }
mkfifo "$OUT/probe.in"
"$probe" <"$OUT/probe.in" >"$OUT/probe.out" 2>"$OUT/probe.err" &
PROBE_PID=$!
PIDS+=($PROBE_PID)
exec 5>"$OUT/probe.in"
wait_for_line "$OUT/probe.out" '^card grayWhite ' 60
sleep "$settle"
echo "open:  $(memory)"
echo close >&5
sleep "$settle"
echo "after: $(memory)"
echo quit >&5
wait_for_exit "$PROBE_PID"
