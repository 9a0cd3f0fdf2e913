#!/usr/bin/env bash
# Resting cost: the app and Debian's oneko side by side in one private Xvfb
# with a window manager, the pointer still in a corner, so the tongue is
# tucked (or, with "out", kept out) and the cat at home, the shelf panel
# closed. After a settling minute both are watched for SECONDS: CPU time
# (every thread), wake-ups (the app's main thread's apart), and the app's
# resident memory with its split and the mappings that hold most of it. With
# "hover" the settling minute ends with the pointer brought onto the tongue
# by the mouse, as a user brings it, beside the cat, and left there: the
# watch starts as it comes to rest, so the cat's first interest in it is in
# the figures (the tongue stays out). The budget is half of oneko's CPU tucked, as
# much as oneko's out or hovered, and 40 MiB; the floor (bench/floor: a bare
# Qt Widgets window with a tray icon) rests beside them, so the memory above
# what any Qt program takes shows. scripts/bench.sh runs it on the Release
# build, tongue tucked.
# Usage: bench/resting.sh KESTROVA_BINARY [SECONDS] [SETTLE_SECONDS] [tucked|out|hover] [FLOOR_BINARY]
set -euo pipefail
binary=$(realpath "$1")
seconds=${2:-180}
settle=${3:-60}
tongue=${4:-tucked}
floor=$(realpath "${5:-$(dirname "$binary")/../bench/floor_window}")
[ -x "$floor" ] || { echo "resting: the floor program $floor is missing (build target floor_window)" >&2; exit 1; }
case "$tongue" in tucked | out | hover) ;; *) echo "resting: the tongue is tucked, out or hover, not '$tongue'" >&2; exit 2 ;; esac
oneko=/usr/games/oneko
[ -x "$oneko" ] || { echo "resting: $oneko is missing (scripts/setup.sh test installs it)" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/display/harness.sh" "$binary" "$(mktemp -d)/resting"
start_display
# Away from the tongue and still, so nothing calls the tongue out.
xdotool mousemove 10 1000
# A sound server with one output, as a desktop has one.
if command -v pulseaudio >/dev/null; then
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$OUT/pulse" \
        -L "module-null-sink sink_name=speakers" >"$OUT/pulseaudio.log" 2>&1 &
    PIDS+=($!)
    export PULSE_SERVER="unix:$OUT/pulse"
    poll 30 test -S "$OUT/pulse" || fail "pulseaudio did not start"
fi

if [ "$tongue" = out ]; then start_app_tongue_out; else start_app; fi
"$oneko" >"$OUT/oneko.out" 2>&1 &
ONEKO_PID=$!
PIDS+=($ONEKO_PID)
"$floor" >"$OUT/floor.out" 2>&1 &
FLOOR_PID=$!
PIDS+=($FLOOR_PID)
wait_for_log '\[tongue\] на экране'
# resting: the tongue as asked, the pointer where it was put and the shelf
# panel never opened.
resting() {
    ! grep -q '\[shelf\] open' "$LOG" &&
        case "$tongue" in
        tucked) grep '\[tongue\]' "$LOG" | tail -n 1 | grep -q 'прячется' ;;
        hover)
            [ "$(xdotool getmouselocation --shell | tr '\n' ' ')" = "$pointer" ] &&
                ! grep '\[tongue\]' "$LOG" | tail -n 1 | grep -q 'прячется'
            ;;
        esac
}
sleep "$settle"
if [ "$tongue" = hover ]; then
    # Out at the pointer's call once it has tucked itself away; the pointer
    # then moves on to rest on the tongue 40 points beside the cat.
    find_panel
    wait_for_geometry "$panel" 860,0,200x24 "the tucked tongue"
    bring_tongue_out
    poll 30 cat_at_home || fail "no cat on the tongue"
    point_to $((cat_x + (cat_x < 960 ? 40 : -40))) 45
    pointer=$(xdotool getmouselocation --shell | tr '\n' ' ')
fi
resting || fail "not resting (tongue $tongue, shelf panel closed) after ${settle}s"

# Each live thread's processor time in nanoseconds (schedstat): clock ticks
# (10 ms) are too coarse for a minute of rest, in which the app uses a few.
thread_times() { for t in /proc/"$1"/task/*; do echo "${t##*/} $(cut -d' ' -f1 "$t/schedstat")"; done 2>/dev/null; }
# used BEFORE AFTER: the nanoseconds between the two, of the threads alive at
# both and all of those begun since (a thread that ended takes its last
# moments with it: at rest, an idle pool thread's few).
used() { awk 'NR == FNR {was[$1] = $2; next} {n += $2 - ($1 in was ? was[$1] : 0)} END {printf "%d\n", n}' <(echo "$1") <(echo "$2"); }
# Voluntary and involuntary context switches of every live thread (or, given
# a thread, of that one): its wake-ups.
switches() { cat /proc/"$1"/task/${2:-*}/status | awk '/ctxt_switches/{n += $2} END {print n}'; }

app_cpu=$(thread_times "$APP_PID") oneko_cpu=$(thread_times "$ONEKO_PID") floor_cpu=$(thread_times "$FLOOR_PID")
app_wakes=$(switches "$APP_PID") oneko_wakes=$(switches "$ONEKO_PID") main_wakes=$(switches "$APP_PID" "$APP_PID")
sleep "$seconds"
for pid in "$APP_PID" "$ONEKO_PID" "$FLOOR_PID"; do kill -0 "$pid" 2>/dev/null || fail "process $pid ended while measured"; done
app_cpu=$(used "$app_cpu" "$(thread_times "$APP_PID")") oneko_cpu=$(used "$oneko_cpu" "$(thread_times "$ONEKO_PID")")
floor_cpu=$(used "$floor_cpu" "$(thread_times "$FLOOR_PID")")
app_wakes=$(($(switches "$APP_PID") - app_wakes)) oneko_wakes=$(($(switches "$ONEKO_PID") - oneko_wakes))
main_wakes=$(($(switches "$APP_PID" "$APP_PID") - main_wakes))
resting || fail "stopped resting while measured (tongue $tongue, shelf panel closed)"

awk -v s="$seconds" -v t="$tongue" -v hz=1e9 -v a="$app_cpu" -v o="$oneko_cpu" -v aw="$app_wakes" -v ow="$oneko_wakes" \
    -v mw="$main_wakes" 'BEGIN {
    printf "resting CPU over %d s, tongue %s: kestrova %.3f s (%.3f%%, %.1f wake-ups/s, of the main thread %.1f), oneko %.3f s (%.3f%%, %.1f wake-ups/s)\n",
           s, t, a / hz, 100 * a / hz / s, aw / s, mw / s, o / hz, 100 * o / hz / s, ow / s
    # Half of what oneko takes with the tongue tucked, as much with it out or hovered.
    if (o > 0) printf "kestrova/oneko CPU: %.2f (budget %.2f)\n", a / o, t == "tucked" ? 0.5 : 1.0
    else print "kestrova/oneko CPU: oneko used no measurable CPU"
}'
awk -v f="$floor_cpu" 'BEGIN {printf "floor CPU: %.3f s\n", f / 1e9}'
awk '/^(VmRSS|RssAnon|RssFile|RssShmem)/ {printf "%s %.1f MiB  ", $1, $2 / 1024} END {print "(budget 40 MiB)"}' \
    "/proc/$APP_PID/status"
rss() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
awk -v k="$(rss "$APP_PID")" -v f="$(rss "$FLOOR_PID")" 'BEGIN {
    printf "resident: kestrova %.1f MiB, floor %.1f MiB, above the floor %.1f MiB (kestrova/floor %.2f)\n",
           k / 1024, f / 1024, (k - f) / 1024, k / f
}'
# mappings PID: each mapping's name (the file's, "[anonymous]", "[heap]", ...) and its resident KiB.
mappings() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / {name = NF >= 6 ? $6 : "[anonymous]"; sub(".*/", "", name)}
         /^Rss:/ {rss[name] += $2}
         END {for (n in rss) print n, rss[n]}' "/proc/$1/smaps"
}
echo "largest resident mappings (MiB):"
mappings "$APP_PID" | awk '{printf "%8.1f  %s\n", $2 / 1024, $1}' | sort -rn | head -n 12
echo "most above the floor's (MiB, kestrova - floor):"
awk 'NR == FNR {floor[$1] = $2; next} {d = $2 - floor[$1]; if (d >= 100) printf "%8.2f  %s\n", d / 1024, $1}' \
    <(mappings "$FLOOR_PID") <(mappings "$APP_PID") | sort -rn | head -n 15
