# The yarn ball on the desktop. First the window list it lands by: the other
# applications' windows front first, with the frames openbox draws round
# them, without our own windows or a minimised one. Then the ball, pulled out
# of the notch with the mouse and flicked up over an xterm, flies, lands on
# the xterm's top and lies there; it goes along when the xterm moves and
# falls to the screen's bottom when it closes; the cat, woken, fetches it
# and brings it home. Last, the window manager quits: no list. The cat
# lives on its tongue in a probe program with the real pointer and window
# list: asleep until woken, so it leaves the ball alone, and the list
# printed on command with the time it took.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
PROBE=${YARN_TOSS_PROBE:?the yarn toss probe program}

start_display 1920x1080
blue_desktop
mkdir -p "$XDG_CONFIG_HOME/Kestrova"
echo '{"setting.yarn": {"bool": true}}' >"$XDG_CONFIG_HOME/Kestrova/defaults.json"

# frame WINDOW: its frame with openbox's decoration, "x y width height" in
# model coordinates (y up from the screen's bottom).
frame() {
    local x y w h l r t b
    read -r x y w h < <(xwininfo -id "$1" |
        awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}')
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
    echo "$((x - l)) $((1080 - (y - t) - (h + t + b))) $((w + l + r)) $((h + t + b))"
}
# The top of WINDOW's frame, in X coordinates (y down).
top_of() { local f; f=($(frame "$1")); echo $((1080 - f[1] - f[3])); }

# The probe reads commands on a pipe; each list ends with "end".
mkfifo "$OUT/probe.in"
"$PROBE" <"$OUT/probe.in" >"$OUT/probe.out" 2>"$OUT/probe.err" &
PROBE_PID=$!
PIDS+=($PROBE_PID)
exec 5>"$OUT/probe.in"
# list_windows: the probe's window list, one "id pid type x y width height" a line.
list_windows() {
    local n=$(($(grep -c '^end$' "$OUT/probe.out") + 1))
    echo list >&5
    wait_for_count "$OUT/probe.out" '^end$' "$n"
    awk -v n="$n" '/^end$/{block++; next} /^took/{next} block == n-1 {print}' "$OUT/probe.out"
}
# The other windows as openbox stacks them, front first: decimal ids.
stacked() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g' | tr ' ' '\n' | tac |
        while read -r id; do [ -n "$id" ] && echo $((id)); done
}

# sized WIDTHxHEIGHT: a shown window of the probe of that size, in $window.
sized() {
    window=$(for w in $(xdotool search --onlyvisible --pid "$PROBE_PID" 2>/dev/null); do
        [ "$(geometry "$w" | cut -d, -f3)" = "$1" ] && echo "$w"
    done | head -n 1) && [ -n "$window" ]
}

wait_for_log '\[yarn\] проба готова'
poll 30 sized 200x62 || fail "no notch panel on screen"
panel=$window
wait_for_geometry "$panel" 860,0,200x62 "the tongue"

open_xterm A 60x20+100+400
A=$window
open_xterm B 60x20+1300+300
B=$window
open_xterm C 60x20+700+600
C=$window
xdotool windowactivate --sync "$A"

# The list, front first: the xterms in openbox's order with their frames;
# none of ours though openbox manages them too.
ours=$(for id in $(stacked); do
    [ "$(xprop -id "$id" _NET_WM_PID | sed 's/.*= //')" != "$PROBE_PID" ] || echo "$id"
done)
[ -n "$ours" ] || fail "openbox lists none of the probe's windows: the test would prove nothing"
listed_in_order() {
    local expected listed
    expected=$(stacked | grep -vxF "$ours" | tr '\n' ' ')
    listed=$(list_windows | awk '{print $1}' | tr '\n' ' ')
    why="listed $listed, openbox stacks $expected"
    [ "$listed" = "$expected" ]
}
poll 10 listed_in_order || fail "$why"
[ "$(list_windows | awk '{print $1}' | head -n 1)" = "$A" ] || fail "the raised xterm is not listed first"
list_windows >"$OUT/list.txt"
for id in $A $B $C; do
    line=$(grep "^$id " "$OUT/list.txt") || fail "xterm $id is not listed"
    read -r _ pid type x y w h <<<"$line"
    [ "$pid" != - ] && [ "$type" = normal ] || fail "xterm $id listed as: $line"
    [ "$x $y $w $h" = "$(frame "$id")" ] || fail "xterm $id listed at $x $y $w $h, its frame is $(frame "$id")"
done
grep -q " $PROBE_PID " "$OUT/list.txt" && fail "a window of ours is listed: $(cat "$OUT/list.txt")"
xdotool windowminimize --sync "$C"
minimised_left_out() {
    why="listed after minimising C: $(list_windows | tr '\n' ';')"
    ! list_windows | grep -q "^$C "
}
poll 10 minimised_left_out || fail "$why"
echo "snapshot of three xterms: $(grep '^took' "$OUT/probe.out" | tail -n 1)"

# The ball out of the strip (12 points into it, 9 above the tongue's bottom)...
point_to 902 53
poll 10 takes_pointer "$panel" || fail "the notch panel does not take the pointer over the ball"
xdotool mousedown 1
# ...held still over A, where the ball hangs 8 points below the pointer...
point_to 350 300
poll 10 sized 16x16 || fail "no ball panel while the ball is held"
ball=$window
wait_for_geometry "$ball" 342,292,16x16 "the held ball"
sleep 0.2 # held still: the throw's speed counts the last tenth of a second
# ...and flicked up.
xdotool mousemove_relative -- 0 -150
xdotool mouseup 1
screenshot flight
wait_for_log "\[yarn\] клубок лежит на окне $A"
top=$(top_of "$A")
resting_on_A() { at_geometry "$ball" "$(($(geometry "$ball" | cut -d, -f1))),$((top - 16)),16x16"; }
poll 10 resting_on_A || fail "the ball is at $(geometry "$ball"), A's top at $top"
ball_x=$(geometry "$ball" | cut -d, -f1)
[ "$ball_x" -ge 340 ] && [ "$ball_x" -le 344 ] || fail "the ball came down at $ball_x, not above where it was thrown"
screenshot rest
convert "$OUT/rest.png" -crop "16x16+$ball_x+$((top - 16))" +repage "$OUT/rest_ball.png"
[ "$(coloured rest_ball.png)" -ge 20 ] || fail "no ball drawn on A's top"
grep -q "бросили клубок, скорость" "$LOG" || fail "no throw logged"

# A moves: the ball goes along at its next check.
before=$(frame "$A")
xdotool windowmove "$A" 400 500
moved() { after=$(frame "$A"); [ "$after" != "$before" ]; }
poll 10 moved || fail "xterm A did not move"
read -r x0 _ <<<"$before"
read -r x1 _ <<<"$after"
moved_x=$((ball_x + x1 - x0))
wait_for_geometry "$ball" "$moved_x,$(($(top_of "$A") - 16)),16x16" "the ball on the moved xterm"
screenshot moved

# A closes: the ball falls to the screen's bottom.
xdotool windowkill "$A"
wait_for_log '\[yarn\] окно с клубком пропало — падает'
wait_for_log '\[yarn\] клубок лежит внизу'
wait_for_geometry "$ball" "$moved_x,1064,16x16" "the fallen ball"
screenshot fallen

# The cat wakes at a click and fetches the ball.
point_to 960 45
poll 10 takes_pointer "$panel" || fail "the notch panel does not take the pointer over the cat"
xdotool click 1
wait_for_log '\[yarn\] кот бежит за клубком'
wait_for_log '\[yarn\] кот схватил клубок'
wait_for_log '\[yarn\] кот принёс клубок домой'
screenshot home

# Without a window manager the list is empty, and the log says so once.
kill "$WM_PID"
poll 30 ended "$WM_PID" || fail "openbox did not quit"
no_manager='\[windows\] нет оконного менеджера EWMH — окон не видно'
[ -z "$(list_windows)" ] || fail "windows listed without a window manager: $(list_windows | tr '\n' ';')"
[ -z "$(list_windows)" ] || fail "windows listed without a window manager"
[ "$(grep -c "$no_manager" "$LOG")" = 1 ] || fail "not one log line for the missing window manager"
kill -0 "$PROBE_PID" || fail "the probe died"
echo "ok"
