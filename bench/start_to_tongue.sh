#!/usr/bin/env bash
# Start to tongue: from starting the binary to the first paint of the tongue,
# measured over several cold starts in a private Xvfb with a window manager,
# as a user's desktop has one, each beside a start of the floor (bench/floor:
# a bare Qt Widgets window with a tray icon) in the same display, so the
# budget is a ratio to what this machine takes for any Qt program.
# scripts/bench.sh runs it on the Release build.
# Usage: bench/start_to_tongue.sh KESTROVA_BINARY [RUNS] [FLOOR_BINARY]
set -euo pipefail
binary=$(realpath "$1")
runs=${2:-10}
floor=$(realpath "${3:-$(dirname "$binary")/../bench/floor_window}")
[ -x "$floor" ] || { echo "start_to_tongue: the floor program $floor is missing (build target floor_window)" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/display/harness.sh" "$binary" "$(mktemp -d)/start_to_tongue"
start_display

# millis HH:MM:SS.mmm: milliseconds since local midnight.
millis() {
    IFS=:. read -r h m s ms <<<"$1"
    echo $(((10#$h * 3600 + 10#$m * 60 + 10#$s) * 1000 + 10#$ms))
}

figures=() cpu=() floors=() floor_cpu=()
for _ in $(seq "$runs"); do
    started=$(millis "$(date +%H:%M:%S.%3N)")
    # Emptied here, not by the child's redirection: that runs after the fork,
    # so the wait below could read the last start's line.
    : >"$OUT/floor.out"
    "$floor" >>"$OUT/floor.out" 2>&1 &
    floor_pid=$!
    PIDS+=($floor_pid)
    wait_for_line "$OUT/floor.out" 'first paint' 60
    painted=$(grep -m1 'first paint' "$OUT/floor.out")
    floors+=($(($(millis "${painted%% *}") - started)))
    floor_cpu+=($(sed -n 's/.*cpu \([0-9.]*\) s.*/\1/p' <<<"$painted" | awk '{printf "%d", $1 * 1000}'))
    kill "$floor_pid"
    wait_for_exit "$floor_pid"

    rm -f "$LOG"
    # The returning user's settings are written before the clock starts: the
    # figure is the app's start, not the harness's files.
    returning_user
    started=$(millis "$(date +%H:%M:%S.%3N)")
    launch_app
    wait_for_log '\[tongue\] на экране'
    line=$(grep -m1 '\[tongue\] на экране' "$LOG")
    shown=$(millis "$(grep -o '[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9]*' <<<"$line" | head -1)")
    figures+=($((shown - started)))
    # The processor time the app itself used up to then, as it logs it.
    cpu+=($(sed -n 's/.*процессор[^0-9]*\([0-9.]*\) с.*/\1/p' <<<"$line" | awk '{printf "%d", $1 * 1000}'))
    kill "$APP_PID"
    wait_for_exit "$APP_PID"
done
# summary NAME FIGURES...: the median and the spread.
summary() {
    local name=$1
    shift
    local sorted=($(printf '%s\n' "$@" | sort -n))
    echo "$name over $runs starts: median ${sorted[$((runs / 2))]} ms," \
        "fastest ${sorted[0]} ms, slowest ${sorted[$((runs - 1))]} ms"
}
summary "start to tongue" "${figures[@]}"
summary "processor time to the tongue" "${cpu[@]}"
summary "floor's start to first paint" "${floors[@]}"
summary "floor's processor time to first paint" "${floor_cpu[@]}"
# median NUMBERS...: the middle one.
median() { local sorted=($(printf '%s\n' "$@" | sort -n)); echo "${sorted[$(($# / 2))]}"; }
awk -v k="$(median "${figures[@]}")" -v f="$(median "${floors[@]}")" \
    'BEGIN { printf "start to tongue / floor: %.2f (budget 1.20)\n", (f > 0 ? k / f : 0) }'
awk -v k="$(median "${cpu[@]}")" -v f="$(median "${floor_cpu[@]}")" \
    'BEGIN { printf "processor time to the tongue / floor: %.2f\n", (f > 0 ? k / f : 0) }'
