# The system watchers in the real app and the cat's answers: a picture a
# screenshot tool saves in the pictures folder startles the cat, which says
# so, and lands on the shelf; a download finishing is announced by name; a
# meeting two minutes ahead with a call link is offered with "Подключиться";
# a window put into full screen on the home screen is noticed within 1.5 s of
# the window manager making it so, and hides the tongue, and its leaving
# brings it back.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

start_display 1920x1080
blue_desktop

CALENDARS="$XDG_DATA_HOME/Kestrova/Calendars"
mkdir -p "$HOME/Pictures" "$HOME/Downloads" "$XDG_CONFIG_HOME/Kestrova" "$CALENDARS"
# The cat stays home, where it answers.
cat >"$XDG_CONFIG_HOME/Kestrova/defaults.json" <<'JSON'
{"tongueMode": {"string": "always"}, "setting.walks": {"bool": false}, "setting.hunt": {"bool": false},
 "setting.hide": {"bool": false}}
JSON
start_app
wait_for_log '\[start\] === Kestrova '
find_panel
# Both folders are watched (the screenshots' after the first paint).
wait_for_log '\[downloads\] слежу 0'
wait_for_log '\[screenshots\] слежу [1-9]'

# A screenshot tool writes its picture; file names stay out of the log.
convert -size 64x48 xc:orange "$OUT/shot.png"
cp "$OUT/shot.png" "$HOME/Pictures/Screenshot from 2026-03-02 09-00-00.png"
wait_for_log '\[system\] скриншот •••' 30
grep -q 'Screenshot from' "$LOG" && fail "a file name reached the log"
# The startled cat says its line, and the picture is on the shelf.
wait_for_log '\[speech\] «' 30
screenshot screenshot_reaction
SHELF="$XDG_DATA_HOME/Kestrova/shelf.json"
shelved() { [ -f "$SHELF" ] && grep -qF 'Screenshot from 2026-03-02 09-00-00.png' "$SHELF"; }
poll 30 shelved || fail "the screenshot is not on the shelf: $(cat "$SHELF" 2>/dev/null)"
shelf_shown() { shelf=$(xdotool search --onlyvisible --name '^Полка$' 2>/dev/null | head -n 1) && [ -n "$shelf" ]; }
shelf_hidden() { ! xdotool search --onlyvisible --name '^Полка$' >/dev/null 2>&1; }
point_to 872 50
poll 30 takes_pointer "$panel" || fail "the tongue does not take the pointer"
xdotool click 1
poll 30 shelf_shown || fail "no shelf panel on screen"
card_drawn() {
    screenshot shelf_with_screenshot
    [ "$(convert "$OUT/shelf_with_screenshot.png" -crop 72x84+724+64 +repage -fill white +opaque black \
        -format "%[fx:int(mean*w*h+0.5)]" info:)" -ge 300 ] || { why="no card drawn on the shelf"; return 1; }
}
poll 30 card_drawn || fail "$why"
xdotool key Escape
point_to 960 700
poll 30 shelf_hidden || fail "the shelf panel stayed open"

# A browser's partial download renamed to its final name.
echo "pdf" >"$HOME/Downloads/отчёт.pdf.part"
wait_for_log '\[downloads\] качается: •••' 30
mv "$HOME/Downloads/отчёт.pdf.part" "$HOME/Downloads/отчёт.pdf"
wait_for_log '\[speech\] «скачалось: отчёт.pdf»' 30
screenshot downloaded

# A meeting two minutes ahead with a call link: offered, not opened by itself.
stamp() { date -u -d "@$(($(date +%s) + $1))" +%Y%m%dT%H%M%SZ; }
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:Работа\r\nBEGIN:VEVENT\r\nUID:call\r\nDTSTART:%s\r\nDTEND:%s\r\nSUMMARY:Созвон\r\nLOCATION:https://meet.google.com/abc-defg-hij\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$(stamp 150)" "$(stamp 1950)" >"$CALENDARS/work.ics"
wait_for_log '\[speech\] предложение «через [23] мин: Созвон»' 60
screenshot meeting_offer

# Another application in front, then into full screen by the window manager.
xmessage -geometry 400x200+700+500 "front" &
PIDS+=($!)
front=""
# The cat's own windows (the tongue, the offer's bubble) are not it.
focused() {
    front=$(xdotool search --onlyvisible --classname xmessage 2>/dev/null | head -n 1) && [ -n "$front" ] &&
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$front" ]
}
poll 60 focused || fail "the other application did not get the focus"
screenshot windowed

HIDE='\[system\] полный экран: язычок прячется'
SHOW='\[system\] полный экран закончился: язычок виден'
# The log's clock reads HH:mm:ss.SSS; the seconds since midnight of a line.
seconds_of() { awk -F'[:. ]' '{ print $1 * 3600 + $2 * 60 + $3 + $4 / 1000; exit }' <<<"$1"; }
now_seconds() { date +%H:%M:%S.%3N | awk -F'[:.]' '{ print $1 * 3600 + $2 * 60 + $3 + $4 / 1000 }'; }

wmctrl -i -r "$front" -b add,fullscreen
# Timed from when the window manager has made it so: its own share, which a
# busy machine stretches, is not the app's (the app looks 0.6 and 1.5 s after
# the window's state changes).
made_full() { xprop -id "$front" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
poll 30 made_full || fail "the window manager did not put the window into full screen"
full=$(now_seconds)
wait_for_log "$HIDE" 30
took=$(awk -v a="$full" -v b="$(seconds_of "$(grep -m1 -- "$HIDE" "$LOG")")" 'BEGIN { printf "%.3f", b - a }')
echo "noticed full screen $took s after the window manager made it so"
awk -v t="$took" 'BEGIN { exit !(t <= 1.5) }' || fail "full screen noticed only $took s after the window manager made it so"
tongue_hidden() { ! xdotool search --onlyvisible --classname kestrova 2>/dev/null | grep -qx "$panel"; }
poll 30 tongue_hidden || fail "the tongue stayed over the full-screen window"
screenshot full_screen

wmctrl -i -r "$front" -b remove,fullscreen
wait_for_log "$SHOW" 30
poll 30 eval '! tongue_hidden' || fail "the tongue did not come back"
screenshot returned
echo "ok"
