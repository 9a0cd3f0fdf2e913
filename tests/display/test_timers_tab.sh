# The timers tab in tab-host, over saved presets and a timer half way
# through: the drum wheels turn by scrolling, dragging and clicking, "Старт"
# starts the set length and shows it large, the list and the chips fill the
# right column, and a click on a listed timer shows it large at half a ring.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
[ -x "${TAB_HOST:-}" ] || fail "TAB_HOST does not name tab-host"

start_display 1280x720

# "Половина" (blue) ran 5 of its 10 minutes; favourite "Яйца" and the recent
# "Паста" make the chips.
now=$(($(date +%s) - 978307200))
timers='[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Половина","color":4,"seconds":600,"total":600,"left":0,"end":%s}]'
presets='"favorites":[{"name":"Яйца","seconds":420,"color":1}],"recent":[{"name":"Паста","seconds":540,"color":6}]'
state=$(printf "{\"timers\":$timers,$presets}" "$((now + 300))" | base64 -w0)
mkdir -p "$XDG_CONFIG_HOME/Kestrova"
cat >"$XDG_CONFIG_HOME/Kestrova/tab-host.json" <<JSON
{"timer.state": {"bytes": "$state"}}
JSON
BLUE=0A84FF

start_tab_host timers 500x154
# at X Y: a point of the page on the screen.
at() { echo $((PX + $1)) $((PY + $2)); }

# The large timer shows first; its "+" corner brings the setting area.
xdotool mousemove $(at 185 11) click 1
setting_shown() {
    host_shot setting
    # The band behind the wheels' middle line, white at 10 % on the page.
    [ "$(pixel setting 20 60)" != "1C1C1E" ] || { why="no wheel band"; return 1; }
}
poll 30 setting_shown || fail "$why"

# The minutes wheel: a notch up lowers the number, two down raise it.
xdotool mousemove $(at 97 46) click 4
wait_for_log '\[timer\] барабан мин: прокрутка 5 → 4'
xdotool click 5 click 5
wait_for_log '\[timer\] барабан мин: прокрутка 5 → 6'
# The hours wheel dragged up 45 points: two steps.
xdotool mousemove $(at 32 46) mousedown 1
for dy in 2 5 10 20 30 40 45; do xdotool mousemove $(at 32 $((46 - dy))); done
xdotool mouseup 1
wait_for_log '\[timer\] барабан ч: тянули 0 → 2'
# The seconds wheel: a click on the number under the chosen one.
xdotool mousemove $(at 162 66) click 1
wait_for_log '\[timer\] барабан с: клик 0 → 1'
host_shot wheels

# "Старт" starts 2 h 6 min 1 s and shows it large; "Половина" moves to the list.
xdotool mousemove $(at 147 113) click 1
wait_for_log '\[timer\] старт 2 ч 6 мин 1 с 7561 с'
started() {
    host_shot started
    # The list's first row on the right, and the chips below it.
    [ "$(pixel started 250 30)" != "1C1C1E" ] || { why="no timer row in the list"; return 1; }
}
poll 30 started || fail "$why"

# A click on the row shows "Половина" large: half its ring is drawn, from the
# top clockwise to the bottom, in blue; the left half is the faint track.
xdotool mousemove $(at 300 17) click 1
half_ring() {
    host_shot half
    # The ring's centre is at (38, 42) of the page, its stroke 35.5 points out.
    local cx=$((14 + 38)) cy=$((14 + 42))
    [ "$(pixel half $((cx + 35)) $cy)" = "$BLUE" ] || { why="no arc at three o'clock: $(pixel half $((cx + 35)) $cy)"; return 1; }
    [ "$(pixel half $((cx + 25)) $((cy + 25)))" = "$BLUE" ] || { why="no arc at half past four"; return 1; }
    [ "$(pixel half $((cx - 35)) $cy)" != "$BLUE" ] || { why="the arc reaches nine o'clock"; return 1; }
    [ "$(pixel half $((cx - 25)) $((cy - 25)))" != "$BLUE" ] || { why="the arc reaches half past ten"; return 1; }
}
poll 30 half_ring || fail "$why"
convert "$OUT/half.png" -filter point -resize 200% "$OUT/half_2x.png"
echo "ok"
