# A platformer level played to its end in the app: a returning user who has
# come through the dragon's chapter to its sixth level opens Мурбург from the
# status item's "Мини-игры" menu, the hub opens on that chapter with the
# sixth node chosen, Space opens the level (the ice airship), its comic page
# is turned, and the level is played with the keys a person would use there
# (→ held, Space pressed again and again: the dragon hops and flaps over the
# ledges; a death only puts it back at its checkpoint). The result card
# comes, the record is stored, and Space on the card opens the next level.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

start_display 1280x800
start_tray
add_defaults '"games.records": {"strings": ["dragon1=500", "dragon2=500", "dragon3=500", "dragon4=500", "dragon5=500"]}, "city.mapChapter": {"int": 3}'
start_app
wait_for_log '\[start\] === Kestrova '
poll 60 tray_icon || fail "$why"

# How many of the app's menus are open: its windows but the icon and the notch panel at the top.
menus_open() {
    local w n=0
    for w in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
        [ "$w" != "$icon" ] && [[ ! $(geometry "$w") =~ ^[0-9]+,0, ]] && n=$((n + 1))
    done
    [ "$n" -ge "$1" ] || { why="$n menus open, not $1"; return 1; }
}
# The status menu, "Мини-игры" (the tenth item that takes the keyboard),
# then Мурбург, the seventh game the build offers.
xdotool mousemove --window "$icon" 10 15 click 3
poll 30 menus_open 1 || fail "the status menu: $why"
xdotool key Down Down Down Down Down Down Down Down Down Down Right
poll 30 menus_open 2 || fail "the games menu: $why"
xdotool key Down Down Down Down Down Down Return
wait_for_log '\[game\] игра идёт: murburg' 60

# frozen NAME CHECK: the app stands still while the screenshot is taken and looked at.
frozen() {
    local status=0
    kill -STOP "$APP_PID"
    screenshot "$1"
    "$2" "$1" || status=$?
    kill -CONT "$APP_PID"
    return $status
}
count_near() { # NAME COLOUR WxH+X+Y: pixels within 15 % of a colour
    convert "$OUT/$1.png" -crop "$3" +repage -fuzz 15% -fill black +opaque "$2" -fill white -opaque "$2" \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}
# The hub's frame at 2× (800 × 480 at (240, 213) under a 24-high notch) with
# the chapter's gold title over it and the selection's name under the map.
hub_shows() {
    local title
    title=$(count_near "$1" "#ffd966" 400x40+440+233)
    [ "$title" -gt 150 ] || { why="no chapter title over the frame ($title gold pixels)"; return 1; }
}
poll 30 frozen dragon_hub hub_shows || fail "the hub: $why"
xdotool key space
wait_for_log '\[game\] заново: dragon6' 30

# The comic page: two white-bordered panels under the gold title; Space turns it.
comic_shows() {
    local borders
    borders=$(count_near "$1" "#fafafa" 344x248+288+305)
    [ "$borders" -gt 4000 ] || { why="no comic page's white borders ($borders pixels)"; return 1; }
}
poll 30 frozen dragon6_comic comic_shows || fail "dragon6: $why"
xdotool key space

# Play: → held, Space down 0.4 s and up 0.13 s over and over, until the
# level's end is logged (the game's own minute or two; deaths cost time).
xdotool keydown Right
(
    while true; do
        xdotool keydown space
        sleep 0.4
        xdotool keyup space
        sleep 0.13
    done
) &
presser=$!
PIDS+=($presser)
# In play: the comic page gone, the hero on its way.
playing() {
    local borders
    borders=$(count_near "$1" "#fafafa" 344x248+288+305)
    [ "$borders" -lt 500 ] || { why="the comic page still shows ($borders border pixels)"; return 1; }
}
poll 30 frozen dragon6_play playing || fail "dragon6: $why"
wait_for_log '\[game\] итог: dragon6' 420
kill "$presser" 2>/dev/null && wait "$presser" 2>/dev/null || true
xdotool keyup space keyup Right

# The result card with its buttons (the first, "Дальше", the blue one).
card_shown() {
    local box
    box=$(convert "$OUT/$1.png" -fill black +opaque "#0a84ff" -format "%@" info:)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || { why="no buttons: $box"; return 1; }
    [ "${BASH_REMATCH[1]}" -ge 100 ] && [ "${BASH_REMATCH[2]}" -ge 20 ] || { why="the first button is $box"; return 1; }
}
poll 30 frozen dragon6_card card_shown || fail "dragon6: $why"
score=$(grep -o 'итог: dragon6 [0-9]*' "$LOG" | tail -n 1 | awk '{print $3}')
[ "${score:-0}" -gt 0 ] || fail "no score in the log's end line"
stored() { grep -q "\"dragon6=$score\"" "$(defaults_file)"; }
poll 30 stored || fail "the record dragon6=$score is not in $(defaults_file)"

# Space on the card: the next level, on its comic page.
xdotool key space
wait_for_log '\[game\] заново: dragon7' 30
wait_for_log '\[game\] игра идёт: dragon7' 30
poll 30 frozen dragon7_comic comic_shows || fail "dragon7: $why"
xdotool key Escape
wait_for_log '\[game\] игра закрыта: dragon7' 30
echo "ok"
