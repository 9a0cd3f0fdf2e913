#!/usr/bin/env bash
# Runs the Release app for MINUTES under Xvfb with the tongue out, the pointer
# moving over the desktop and the tongue and the cat poked now and then, and
# reports its resident memory and CPU time each minute. Not part of the tests:
# a long run's memory must stay flat (within a few MiB after warm-up).
# Usage: scripts/soak.sh MINUTES   (output and screenshots in build/soak)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:?usage: scripts/soak.sh MINUTES}
"$root/scripts/setup.sh" test
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build/release" --target kestrova
source "$root/tests/display/harness.sh" "$root/build/release/src/kestrova" "$root/build/soak"

start_display 1920x1080
mkdir -p "$XDG_CONFIG_HOME/Kestrova"
echo '{"tongueMode": {"string": "always"}}' >"$XDG_CONFIG_HOME/Kestrova/defaults.json"
start_app
wait_for_log '\[start\] === Kestrova '
find_panel
IFS=', x' read -r px py pw ph <<<"$(geometry "$panel")"

rss_kib() { awk '/^VmRSS/{print $2}' "/proc/$APP_PID/status"; }
# utime + stime in clock ticks
cpu_ticks() { awk '{print $14 + $15}' "/proc/$APP_PID/stat"; }
ticks=$(getconf CLK_TCK)

report="$OUT/soak.txt"
echo "minute rss_mib cpu_s_per_min" | tee "$report"
last=$(cpu_ticks)
step=0
for ((minute = 1; minute <= minutes; minute++)); do
    end=$((SECONDS + 60))
    while [ $SECONDS -lt $end ]; do
        kill -0 "$APP_PID" 2>/dev/null || fail "the app ended in minute $minute"
        step=$((step + 1))
        # Over the desktop, then across the tongue, so the tongue comes and goes.
        x=$(((step * 97) % 1900 + 10)) y=$(((step * 53) % 700 + 10))
        if ((step % 4 == 0)); then x=$((px + pw / 2 + (step % 9) * 8 - 32)) y=$((py + ph / 2)); fi
        xdotool mousemove "$x" "$y" mousemove_relative 1 0
        # The cat sits on the tongue: a poke now and then.
        ((step % 40 == 0)) && xdotool mousemove $((px + pw / 2)) $((py + ph - 12)) mousemove_relative 1 0 click 1
        sleep 0.5
    done
    now=$(cpu_ticks)
    awk -v m="$minute" -v rss="$(rss_kib)" -v used=$((now - last)) -v hz="$ticks" \
        'BEGIN {printf "%d %.1f %.2f\n", m, rss / 1024, used / hz}' | tee -a "$report"
    last=$now
done
screenshot soak-end
kill -TERM "$APP_PID"
wait_for_exit "$APP_PID"
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after SIGTERM"
awk 'NR == 2 {first = $2} NR > 1 {last = $2; cpu += $3; n++} END {
    printf "RSS minute 1: %.1f MiB, minute %d: %.1f MiB (%+.1f); CPU %.2f s per minute on average\n",
           first, n, last, last - first, cpu / n }' "$report" | tee -a "$report"
