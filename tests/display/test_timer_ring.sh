# A timer saved by an earlier run rings when its time comes: the cat says
# "дзынь!" with the timer's name under the tongue, the ring sound is asked
# for, and Space, taken from every application while the timer rings,
# silences it.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

start_display 1920x1080
blue_desktop

# Ends 20 s from now: enough for a slow start, so it rings rather than being missed.
end=$(($(date +%s) + 20 - 978307200))
state=$(printf '{"timers":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Чай","color":2,"seconds":20,"total":20,"left":20,"end":%s}],"favorites":[],"recent":[]}' "$end" | base64 -w0)
mkdir -p "$XDG_CONFIG_HOME/Kestrova"
cat >"$XDG_CONFIG_HOME/Kestrova/defaults.json" <<JSON
{
    "tongueMode": {"string": "always"},
    "timer.state": {"bytes": "$state"}
}
JSON

start_app
wait_for_log '\[start\] === Kestrova '
wait_for_log '\[timer\] время вышло'
grep -q 'пока программа была закрыта' "$LOG" && fail "the app started too late: the timer counted as missed"
wait_for_log '\[speech\] «дзынь! Чай»'
sleep 0.5 # the bubble's fade-in
screenshot ringing
grep -q 'звук звонка не подключён' "$LOG" && fail "the ring has no sound wired"

xdotool key space
wait_for_log '\[timer\] звонок выключен'
echo "ok"
