#!/usr/bin/env bash
# Idle CPU: the app's processor time while nobody touches the computer, the
# tongue out and the shelf panel closed, in a private Xvfb with a window
# manager. The first seconds after the start (loading, the first paints) are
# left out. scripts/bench.sh runs it on the Release build.
# Usage: bench/idle_cpu.sh KESTROVA_BINARY [SECONDS]
set -euo pipefail
binary=$(realpath "$1")
seconds=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/display/harness.sh" "$binary" "$(mktemp -d)/idle_cpu"
start_display
start_app_tongue_out
# The pointer rests far from the notch, so nothing there wakes the cat.
xdotool mousemove 100 900
sleep 5

# utime + stime of the app, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$APP_PID/stat"; }
first=$(cpu_ticks)
sleep "$seconds"
last=$(cpu_ticks)
grep -q '\[shelf\] open' "$LOG" && fail "the shelf panel opened while idle"
awk -v ticks="$((last - first))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN {
    printf "idle CPU over %d s, tongue out, shelf panel closed: %.2f%% of one core (%.2f s)\n",
           s, 100 * ticks / hz / s, ticks / hz }'
