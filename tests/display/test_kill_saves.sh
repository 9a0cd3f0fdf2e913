# The app is killed with SIGKILL at random moments while it saves its settings
# and timer state over and over (a timer ends every quarter of a second); after
# every kill the settings file parses, the entry no save touches is whole, and
# the timer state is one a save wrote: the old one or a newer one, never a mix
# or nothing. KESTROVA_KILLS sets the number of kills (24 by default; run it
# by hand with more).
here=$(dirname "$0")
source "$here/harness.sh" "$@"
kills=${KESTROVA_KILLS:-24}
probe=${STORED_STATE_PROBE:?the stored_state_probe program}

start_display 1280x720
folder="$XDG_CONFIG_HOME/Kestrova"
settings="$folder/defaults.json"
mkdir -p "$folder"

# Enough timers to go on ending through every run, even on a slow machine:
# 4 a second from 5 s on, 15 s of them per kill.
count=$((kills * 60 + 240))
base=$(($(date +%s) + 5 - 978307200))
timers=$(awk -v count="$count" -v base="$base" 'BEGIN {
    for (i = 0; i < count; i++)
        printf "%s{\"id\":\"%08X-0000-4000-8000-000000000000\",\"name\":\"t%d\",\"color\":%d,\"seconds\":60,\"total\":60,\"left\":0,\"end\":%d.%02d}",
            (i ? "," : ""), i, i, i % 8, base + int(i / 4), (i % 4) * 25 }')
state=$(printf '{"timers":[%s],"favorites":[],"recent":[]}' "$timers" | base64 -w0)
# An entry of a type this build does not read: written back unchanged by every save.
head -c 200000 /dev/urandom | base64 -w0 | sed 's/.*/{"kept": {"blob": "&"}}/' >"$OUT/kept.json"
{
    echo '{"tongueMode": {"string": "always"}, "timer.sound": {"string": ""},'
    echo "\"timer.state\": {\"bytes\": \"$state\"},"
    sed 's/^{//' "$OUT/kept.json"
} >"$settings"
"$probe" "$settings" "$count" "$OUT/kept.json" >/dev/null || fail "the first settings file does not read"

marker="$XDG_STATE_HOME/Kestrova/.running"
marker_id() { stat -c %i "$marker" 2>/dev/null || echo none; }
started_since() { [ "$(marker_id)" != "$1" ]; }

# Each save renames a new file into place.
settings_id() { stat -c %i "$settings"; }
saved_since() { [ "$(settings_id)" != "$1" ]; }

previous=0 intact=0
for ((kill = 1; kill <= kills; kill++)); do
    saved=$(settings_id) marked=$(marker_id)
    start_app
    # Every third kill comes during the start; the others once the saves have begun.
    if ((kill % 3 == 0)); then
        poll 60 started_since "$marked" || fail "run $kill did not start"
    else
        poll 60 saved_since "$saved" || fail "run $kill saved nothing"
    fi
    # A random moment within the next 1.5 s: a save comes every quarter of a second.
    sleep "$((RANDOM % 1500 / 1000)).$(printf '%03d' $((RANDOM % 1000)))"
    kill -KILL "$APP_PID"
    wait_for_exit "$APP_PID"
    first=$("$probe" "$settings" "$count" "$OUT/kept.json") || fail "after kill $kill: $first"
    [ "$first" -ge "$previous" ] || fail "after kill $kill the timer state went back from t$previous to t$first"
    previous=$first
    intact=$((intact + 1))
done
saves=$previous

# A last, normal run: it ends cleanly and leaves nothing half-written beside the file.
before=$(marker_id)
start_app
poll 60 started_since "$before" || fail "the last run did not start"
wait_for_log '\[timer\] время вышло'
kill -TERM "$APP_PID"
wait_for_exit "$APP_PID"
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after SIGTERM"
"$probe" "$settings" "$count" "$OUT/kept.json" >/dev/null || fail "after the last run"
leftovers=$(find "$folder" -name 'defaults.json.saving-*' | wc -l)
[ "$leftovers" -eq 0 ] || fail "$leftovers half-written files left beside the settings"
echo "ok: $kills kills, $intact intact settings files, $saves timers ended and saved by then"
