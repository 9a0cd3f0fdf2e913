# Timers on the tongue. Saved by an earlier run: "Чай" (pink) runs and ends a
# minute after the start, "Паста" is paused. Tucked into the notch, the
# tongue leaves a strip under it with the running timer's progress, in a
# window stacked right above the notch panel that lets clicks through. Out,
# the tongue shows the pixel clock in its bottom-left corner. When "Чай"
# ends the cat says "дзынь!" with its name, the ring sound is asked for, the
# clock shakes and reads "стоп", and Space, taken from every application
# while the timer rings, silences it. A timer that ends in the same second as
# a meeting warning, both while the shelf panel is open, loses neither: the
# warning comes as the panel closes, the timer's line after it. A timer
# that ends under another program's full-screen window is told once that
# window has closed, also when nothing else takes the focus. Two timers
# that end together while the platformer's map hub is open (from the status
# item in a tray) ring over the game, which nothing covers, and one bubble
# names both as the game closes.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

start_display 1920x1080
blue_desktop

# stored_timers TIMERS END...: the home's settings hold these timers (a JSON
# list, each %s in it an end in seconds since 2001, as the timer engine keeps
# them) and the automatic tongue.
stored_timers() {
    local state
    state=$(printf "{\"timers\":$1,\"favorites\":[],\"recent\":[]}" "${@:2}" | base64 -w0)
    mkdir -p "$XDG_CONFIG_HOME/Kestrova"
    cat >"$XDG_CONFIG_HOME/Kestrova/defaults.json" <<JSON
{
    "tongueMode": {"string": "auto"},
    "timer.state": {"bytes": "$state"}
}
JSON
}

# said_nothing_over SHOT WHAT: the timers have ended under WHAT, and a few
# seconds on the cat has said nothing over it (screenshot SHOT).
said_nothing_over() {
    poll 3 false || true
    screenshot "$1"
    ! grep -q '\[speech\]' "$LOG" || fail "a bubble over $2: $(grep '\[speech\]' "$LOG")"
}
# told_once_after LINE NAMES SHOT: the ring's one bubble naming NAMES, drawn
# (screenshot SHOT) after the log's LINE; what else the cat may say
# meanwhile (a busy machine's «жарко… комп пыхтит») is no timer's.
told_once_after() {
    wait_for_log "\[speech\] «дзынь! $2»" 10
    poll 20 bubble_drawn "$3" 50 || fail "$why"
    echo "${1//\\/} $(grep -o "^[0-9:.]* $1" "$LOG" | cut -d' ' -f1), told $(grep -o '^[0-9:.]* \[speech\] «дзынь' "$LOG" | cut -d' ' -f1)"
    [ "$(grep -c '\[speech\] «дзынь' "$LOG")" -eq 1 ] || fail "more than the one bubble: $(grep '\[speech\]' "$LOG")"
}

now=$(($(date +%s) - 978307200))
timers='[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Чай","color":2,"seconds":120,"total":120,"left":0,"end":%s},'
timers+='{"id":"7B9619FF-8B86-D011-B42D-00C04FC964FF","name":"Паста","color":6,"seconds":600,"total":600,"left":300}]'
stored_timers "$timers" "$((now + 60))"
PINK=FF5FA2
BELL=E8B64A

# The tongue's left corner, where the clock stands, cut out and at 4× for the eye.
corner() {
    convert "$OUT/$1.png" -crop 60x62+860+0 +repage "$OUT/$1_corner.png"
    convert "$OUT/$1_corner.png" -filter point -resize 400% "$OUT/$1_corner_4x.png"
}
# The strip's window: the one 180 × 4 points under the notch.
find_strip() {
    local id
    for id in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
        [ "$(geometry "$id")" = "870,24,180x4" ] && { strip=$id; return 0; }
    done
    why="no strip under the notch"
    return 1
}

xdotool mousemove 960 540
start_app
wait_for_log '\[start\] === Kestrova '
find_panel
wait_for_log '\[tongue\] прячется'
wait_for_geometry "$panel" 860,0,200x24 "the tucked tongue"

# The strip: black under the notch, and in it "Чай" (the running timer, not
# the paused one) about half way along in pink; beside and below it the
# desktop (the tucked notch panel is see-through).
poll 30 find_strip || fail "$why"
stacked_below "$panel" "$strip" || fail "the strip is not stacked above the notch panel: $(xprop -root _NET_CLIENT_LIST_STACKING)"
strip_drawn() {
    screenshot tucked
    [ "$(pixel tucked 900 25)" = "$PINK" ] || { why="no pink line at the strip's start: $(pixel tucked 900 25)"; return 1; }
    [ "$(pixel tucked 1040 25)" = "000000" ] || { why="the line reaches the strip's end: $(pixel tucked 1040 25)"; return 1; }
    [ "$(pixel tucked 960 29)" = "3B6EA8" ] || { why="something hangs below the strip: $(pixel tucked 960 29)"; return 1; }
}
poll 30 strip_drawn || fail "$why"
convert "$OUT/tucked.png" -crop 200x32+860+0 +repage -filter point -resize 400% "$OUT/tucked_strip_4x.png"

# A click on the strip reaches the window below: the pointer over it is over
# what lies beneath, as just below it. The pointer is warped, which the app
# does not hear, so the tongue stays tucked meanwhile.
under() {
    xdotool mousemove "$1" "$2"
    eval "$(xdotool getmouselocation --shell)"
    echo "$WINDOW"
}
[ "$(under 960 25)" = "$(under 960 40)" ] || fail "the strip catches the mouse"
[ "$(under 960 25)" != "$strip" ] || fail "the pointer over the strip is over the strip"

# The pointer at the notch brings the tongue out, the clock in its corner
# counting "Чай" down; the strip's window goes.
bring_tongue_out
clock_shown() {
    screenshot out
    [ "$(pixel out 868 39)" = "$BELL" ] || { why="no clock bell at the tongue's corner: $(pixel out 868 39)"; return 1; }
    [ "$(pixel out 870 57)" = "7E848C" ] || { why="no clock foot: $(pixel out 870 57)"; return 1; }
}
poll 30 clock_shown || fail "$why"
corner out
find_strip && fail "the strip stays on screen with the tongue out"
# Beside the tongue, near enough to keep it out through the ring.
point_to 830 40

wait_for_log '\[timer\] время вышло' 90
grep -q 'пока программа была закрыта' "$LOG" && fail "the app started too late: the timer counted as missed"
wait_for_log '\[speech\] «дзынь! Чай»'
grep -q 'звук звонка не подключён' "$LOG" && fail "the ring has no sound wired"

# The ringing clock shakes a point left and right and reads "стоп": its left
# bell reaches 867 when shaken left and 872 when shaken right.
seen_left=""
seen_right=""
shaking() {
    screenshot ring
    corner ring
    [ "$(pixel ring 867 39)" = "$BELL" ] && seen_left=yes && cp "$OUT/ring_corner_4x.png" "$OUT/ring_left_corner_4x.png"
    [ "$(pixel ring 872 39)" = "$BELL" ] && seen_right=yes && cp "$OUT/ring_corner_4x.png" "$OUT/ring_right_corner_4x.png"
    [ -n "$seen_left" ] && [ -n "$seen_right" ] || { why="the clock was not seen shaken both ways (left: ${seen_left:-no}, right: ${seen_right:-no})"; return 1; }
}
# Under load the screenshots can fall in step with the shake for a while:
# give the sampling time to catch both sides.
poll 45 shaking || fail "$why"
screenshot ringing

xdotool key space
wait_for_log '\[timer\] звонок выключен'

# Again, with "Чай" ending in the same second as the warning of a call 10
# minutes later (warned 10 minutes ahead), while the user reads the shelf
# panel: the panel first, then both fall due under it.
kill "$APP_PID"
wait_for_exit "$APP_PID"
mv "$LOG" "$OUT/ring.log"
due=$(($(date +%s) + 40))
timers='[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Чай","color":2,"seconds":120,"total":120,"left":0,"end":%s}]'
stored_timers "$timers" "$((due - 978307200))"
calendars="$XDG_DATA_HOME/Kestrova/Calendars"
mkdir -p "$calendars"
stamp() { date -u -d "@$1" +%Y%m%dT%H%M%SZ; }
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:Работа\r\nBEGIN:VEVENT\r\nUID:standup\r\nDTSTART:%s\r\nDTEND:%s\r\nSUMMARY:Планёрка\r\nLOCATION:https://meet.google.com/abc-defg-hij\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$(stamp $((due + 600)))" "$(stamp $((due + 2400)))" >"$calendars/work.ics"
xdotool mousemove 960 540
start_app
wait_for_log '\[start\] === Kestrova '
find_panel
wait_for_log '\[calendar\] предупрежу'
wait_for_log '\[tongue\] прячется'
wait_for_geometry "$panel" 860,0,200x24 "the tucked tongue"
bring_tongue_out
point_to 872 50
poll 30 takes_pointer "$panel" || fail "the tongue does not take the pointer"
xdotool click 1
wait_for_log '\[shelf\] open hover'
# The pointer stays over the panel, which stays open.
wait_for_log '\[timer\] время вышло' 90
grep -q 'пока программа была закрыта' "$LOG" && fail "the app started too late: the timer counted as missed"
poll 3 false || true
screenshot under_panel
grep -q '\[speech\]' "$LOG" && fail "a bubble showed over the open panel: $(grep '\[speech\]' "$LOG")"
# Closed: the warning at once, then, once it is answered, the timer's line.
escape_closes() {
    xdotool key Escape
    grep -q '\[shelf\] close from' "$LOG"
}
poll 30 escape_closes || fail "Escape did not close the panel"
wait_for_log '\[speech\] предложение «через 10 мин: Планёрка»' 10
poll 20 bubble_drawn warning 72 || fail "$why"
closed=$(grep -o '^[0-9:.]* \[shelf\] close from' "$LOG" | cut -d' ' -f1)
offered=$(grep -o '^[0-9:.]* \[speech\] предложение' "$LOG" | cut -d' ' -f1)
echo "panel closed $closed, warning shown $offered"
# «Ок», the last button: the rightmost thing drawn on the bubble's button row.
button_row=$(convert "$OUT/warning.png" -crop "${bw}x30+$bx+100" +repage -fill black +opaque white \
    -trim -format '%[fx:page.y+h/2]' info:)
row=$((100 + ${button_row%.*}))
ok_end=$(convert "$OUT/warning.png" -crop "$((bw - 8))x1+$((bx + 4))+$row" +repage -depth 8 txt:- |
    awk 'NR > 1 && $3 != "#000000" { split($1, at, ","); last = at[1] } END { print last }')
xdotool mousemove $((bx + 4 + ok_end - 12)) "$row" click 1
wait_for_log '\[speech\] «дзынь! Чай»' 10
poll 20 bubble_drawn tea 50 || fail "$why"
[ "$(grep -cE '\[speech\] (предложение|«дзынь)' "$LOG")" -eq 2 ] || fail "more or fewer than the two bubbles: $(grep '\[speech\]' "$LOG")"

# Again, with "Чай" ending under another program's window made full screen
# (a video player), which is then killed with no window left to take the
# focus: openbox goes on naming it as the active window, so only its closing
# tells that the full screen has ended. The tongue comes back, and the
# timer's line with it.
kill "$APP_PID"
wait_for_exit "$APP_PID"
mv "$LOG" "$OUT/panel.log"
rm -r "$calendars"
due=$(($(date +%s) + 40))
timers='[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Чай","color":2,"seconds":120,"total":120,"left":0,"end":%s}]'
stored_timers "$timers" "$((due - 978307200))"
xdotool mousemove 960 540
start_app
wait_for_log '\[start\] === Kestrova '
find_panel
wait_for_log '\[tongue\] прячется'
open_xterm Видео 80x24+300+300
video_pid=${PIDS[-1]}
video=$window
focused() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$video" ]; }
poll 30 focused || fail "the video stand-in did not get the focus"
wmctrl -i -r "$video" -b add,fullscreen
wait_for_log '\[system\] полный экран: язычок прячется' 30
tongue_shown() { xdotool search --onlyvisible --classname kestrova 2>/dev/null | grep -qx "$panel"; }
poll 30 eval '! tongue_shown' || fail "the tongue stayed over the full-screen window"
grep -q 'время вышло' "$LOG" && fail "the timer ended before the full screen: started too slowly"
wait_for_log '\[timer\] время вышло' 90
said_nothing_over under_full_screen "the full-screen window"
# The tongue's place is the video's, as the rest of its top.
[ "$(pixel under_full_screen 960 30)" = "$(pixel under_full_screen 300 30)" ] ||
    fail "something over the full-screen window where the tongue hangs: $(pixel under_full_screen 960 30)"
kill "$video_pid"
gone_video() { ! xdotool search --onlyvisible --name '^Видео$' >/dev/null 2>&1; }
poll 30 gone_video || fail "the video stand-in did not close"
echo "active window after the close: $(xprop -root _NET_ACTIVE_WINDOW) (the video was $(printf '0x%x' "$video"))"
wait_for_log '\[system\] полный экран закончился: язычок виден' 10
poll 30 tongue_shown || fail "the tongue did not come back"
told_once_after '\[system\] полный экран закончился' Чай after_full_screen

# Again, with "Чай" and "Суп" ending in the same second while the map hub
# of the platformer, a game that waits for its player, holds the screen.
kill "$APP_PID"
wait_for_exit "$APP_PID"
mv "$LOG" "$OUT/full_screen.log"
start_tray
due=$(($(date +%s) + 40))
timers='[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Чай","color":2,"seconds":120,"total":120,"left":0,"end":%s},'
timers+='{"id":"8C9619FF-8B86-D011-B42D-00C04FC964FF","name":"Суп","color":5,"seconds":120,"total":120,"left":0,"end":%s}]'
end=$((due - 978307200))
stored_timers "$timers" "$end" "$end"
xdotool mousemove 960 540
start_app
wait_for_log '\[start\] === Kestrova '
find_panel
poll 60 tray_icon || fail "$why"
open_game murburg 6
wait_for_log '\[game\] игра идёт: murburg'
grep -q 'время вышло' "$LOG" && fail "the timers ended before the game opened: started too slowly"
wait_for_log '\[timer\] время вышло \["Чай", "Суп"\]' 90
said_nothing_over over_game "the game"
xdotool key Escape
wait_for_log '\[game\] игра закрыта: murburg'
told_once_after '\[game\] игра закрыта' 'Чай, Суп' after_game
echo "ok"
