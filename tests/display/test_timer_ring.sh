# Timers on the tongue. Saved by an earlier run: "Чай" (pink) runs and ends a
# minute after the start, "Паста" is paused. Tucked into the notch, the
# tongue leaves a strip under it with the running timer's progress, in a
# window stacked right above the notch panel that lets clicks through. Out,
# the tongue shows the pixel clock in its bottom-left corner. When "Чай"
# ends the cat says "дзынь!" with its name, the ring sound is asked for, the
# clock shakes and reads "стоп", and Space, taken from every application
# while the timer rings, silences it.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

start_display 1920x1080
blue_desktop

now=$(($(date +%s) - 978307200))
timers='[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Чай","color":2,"seconds":120,"total":120,"left":0,"end":%s},'
timers+='{"id":"7B9619FF-8B86-D011-B42D-00C04FC964FF","name":"Паста","color":6,"seconds":600,"total":600,"left":300}]'
state=$(printf "{\"timers\":$timers,\"favorites\":[],\"recent\":[]}" "$((now + 60))" | base64 -w0)
mkdir -p "$XDG_CONFIG_HOME/Kestrova"
cat >"$XDG_CONFIG_HOME/Kestrova/defaults.json" <<JSON
{
    "tongueMode": {"string": "auto"},
    "timer.state": {"bytes": "$state"}
}
JSON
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
echo "ok"
