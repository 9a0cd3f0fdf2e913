#!/usr/bin/env bash
# Start to tongue: from starting the binary to the first paint of the tongue,
# measured over several cold starts in a private Xvfb with a window manager,
# as a user's desktop has one, each beside a start of the floor (bench/floor:
# a bare Qt Widgets window with a tray icon) in the same display, so the
# budget is a ratio to what this machine takes for any Qt program. Given a
# second build, each run starts the two builds too, in turns (the first of
# them alternating), so two builds are compared under the same load.
# scripts/bench.sh runs it on the Release build.
# Usage: bench/start_to_tongue.sh KESTROVA_BINARY [RUNS] [FLOOR_BINARY] [OTHER_KESTROVA_BINARY]
set -euo pipefail
builds=("$(realpath "$1")")
runs=${2:-10}
floor=$(realpath "${3:-$(dirname "${builds[0]}")/../bench/floor_window}")
[ -z "${4:-}" ] || builds+=("$(realpath "$4")")
[ -x "$floor" ] || { echo "start_to_tongue: the floor program $floor is missing (build target floor_window)" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/display/harness.sh" "${builds[0]}" "$(mktemp -d)/start_to_tongue"
start_display

# millis HH:MM:SS.mmm: milliseconds since local midnight.
millis() {
    IFS=:. read -r h m s ms <<<"$1"
    echo $(((10#$h * 3600 + 10#$m * 60 + 10#$s) * 1000 + 10#$ms))
}

# start_floor: one start of the floor, its figures added to floors and floor_cpu.
floors=() floor_cpu=()
start_floor() {
    local started painted floor_pid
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
}

# start_build N: one start of build N, its figures added to walls_N and cpus_N.
start_build() {
    local started line shown
    KESTROVA=${builds[$1]}
    rm -f "$LOG"
    # The returning user's settings are written before the clock starts: the
    # figure is the app's start, not the harness's files.
    returning_user
    started=$(millis "$(date +%H:%M:%S.%3N)")
    launch_app
    wait_for_log '\[tongue\] на экране'
    line=$(grep -m1 '\[tongue\] на экране' "$LOG")
    shown=$(millis "$(grep -o '[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9]*' <<<"$line" | head -1)")
    eval "walls_$1+=($((shown - started)))"
    # The processor time the app itself used up to then, as it logs it.
    eval "cpus_$1+=($(sed -n 's/.*процессор[^0-9]*\([0-9.]*\) с.*/\1/p' <<<"$line" | awk '{printf "%d", $1 * 1000}'))"
    kill "$APP_PID"
    wait_for_exit "$APP_PID"
}

walls_0=() cpus_0=() walls_1=() cpus_1=()
for run in $(seq "$runs"); do
    start_floor
    if [ "${#builds[@]}" -eq 1 ]; then
        start_build 0
    else
        start_build $((run % 2)) && start_build $(((run + 1) % 2))
    fi
done

# median NUMBERS...: the middle one.
median() { local sorted=($(printf '%s\n' "$@" | sort -n)); echo "${sorted[$(($# / 2))]}"; }
# summary NAME FIGURES...: the median and the spread.
summary() {
    local name=$1
    shift
    local sorted=($(printf '%s\n' "$@" | sort -n))
    echo "$name over $runs starts: median ${sorted[$((runs / 2))]} ms," \
        "fastest ${sorted[0]} ms, slowest ${sorted[$((runs - 1))]} ms"
}
summary "floor's start to first paint" "${floors[@]}"
summary "floor's processor time to first paint" "${floor_cpu[@]}"
for n in "${!builds[@]}"; do
    eval "walls=(\"\${walls_$n[@]}\") cpus=(\"\${cpus_$n[@]}\")"
    [ "${#builds[@]}" -eq 1 ] || echo "${builds[$n]}:"
    summary "start to tongue" "${walls[@]}"
    summary "processor time to the tongue" "${cpus[@]}"
    awk -v k="$(median "${walls[@]}")" -v f="$(median "${floors[@]}")" \
        'BEGIN { printf "start to tongue / floor: %.2f (budget 1.20)\n", (f > 0 ? k / f : 0) }'
    awk -v k="$(median "${cpus[@]}")" -v f="$(median "${floor_cpu[@]}")" \
        'BEGIN { printf "processor time to the tongue / floor: %.2f\n", (f > 0 ? k / f : 0) }'
done
if [ "${#builds[@]}" -eq 2 ]; then
    awk -v a="$(median "${walls_0[@]}")" -v b="$(median "${walls_1[@]}")" \
        -v c="$(median "${cpus_0[@]}")" -v d="$(median "${cpus_1[@]}")" \
        'BEGIN { printf "second build / first: start %.2f, processor time %.2f\n", (a > 0 ? b / a : 0), (c > 0 ? d / c : 0) }'
fi
