# The system watchers in the real app: a picture a screenshot tool saves in
# the pictures folder is noticed as a screenshot, and a window put into full
# screen on the home screen is noticed within 1.5 s (the tongue is to hide),
# and its leaving too.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

start_display 1920x1080
blue_desktop

mkdir -p "$HOME/Pictures" "$HOME/Downloads" "$XDG_CONFIG_HOME/Kestrova"
echo '{"tongueMode": {"string": "always"}}' >"$XDG_CONFIG_HOME/Kestrova/defaults.json"
start_app
wait_for_log '\[start\] === Kestrova '
find_panel
# The downloads watcher starts after the screenshots are watched.
wait_for_log '\[downloads\] слежу 0'

# A screenshot tool writes its picture; file names stay out of the log.
convert -size 64x48 xc:orange "$OUT/shot.png"
cp "$OUT/shot.png" "$HOME/Pictures/Screenshot from 2026-03-02 09-00-00.png"
wait_for_log '\[system\] скриншот •••' 30
grep -q 'Screenshot from' "$LOG" && fail "a file name reached the log"

# Another application in front, then into full screen by the window manager.
xmessage -geometry 400x200+700+500 "front" &
PIDS+=($!)
front=""
focused() { front=$(xdotool getactivewindow 2>/dev/null) && [ -n "$front" ] && [ "$front" != "$panel" ]; }
poll 60 focused || fail "the other application did not get the focus"
screenshot windowed

HIDE='\[system\] полный экран: язычок прячется'
SHOW='\[system\] полный экран закончился: язычок виден'
# The log's clock reads HH:mm:ss.SSS; the seconds since midnight of a line.
seconds_of() { awk -F'[:. ]' '{ print $1 * 3600 + $2 * 60 + $3 + $4 / 1000; exit }' <<<"$1"; }
now_seconds() { date +%H:%M:%S.%3N | awk -F'[:.]' '{ print $1 * 3600 + $2 * 60 + $3 + $4 / 1000 }'; }

asked=$(now_seconds)
wmctrl -i -r "$front" -b add,fullscreen
wait_for_log "$HIDE" 30
took=$(awk -v a="$asked" -v b="$(seconds_of "$(grep -m1 -- "$HIDE" "$LOG")")" 'BEGIN { printf "%.3f", b - a }')
echo "noticed full screen after $took s"
awk -v t="$took" 'BEGIN { exit !(t <= 1.5) }' || fail "full screen noticed only after $took s"
screenshot full_screen

wmctrl -i -r "$front" -b remove,fullscreen
wait_for_log "$SHOW" 30
screenshot returned
echo "ok"
