# The notch panel hangs at the top centre of the screen, 200 x 62 points on a
# screen without a top panel (the fake notch of 24 plus the 38-point strip),
# takes no focus and lets clicks through. A second copy logs why it quits and
# leaves the running copy and its marker alone; of two copies started together
# exactly one runs.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

MARKER="$XDG_STATE_HOME/Kestrova/.running"
REFUSED='\[start\] кот уже запущен — вторая копия закрывается'

start_display 1920x1080

# A coloured desktop, so the clear panel shows against it, and another
# application in front, whose focus the panel must not take.
blue_desktop
xmessage -geometry 300x100+800+700 "front" &
PIDS+=($!)
front=""
focused() { front=$(xdotool getactivewindow 2>/dev/null); }
poll 60 focused || fail "the other application did not get the focus"

start_app_tongue_out

[ "$(xdotool getactivewindow)" = "$front" ] || fail "the panel took the focus"
xprop -id "$panel" _NET_WM_DESKTOP | grep -q '= 4294967295' || fail "the panel is not on every desktop"
states=$(xprop -id "$panel" _NET_WM_STATE)
for state in _NET_WM_STATE_ABOVE _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER; do
    grep -q "$state" <<<"$states" || fail "the panel lacks $state: $states"
done

# The pointer over the panel is over the window below it, as just beside it.
under() {
    xdotool mousemove "$1" "$2"
    eval "$(xdotool getmouselocation --shell)"
    echo "$WINDOW"
}
[ "$(under 960 30)" = "$(under 1300 30)" ] || fail "the panel catches the mouse"

# Without a compositor the clear panel shows black on the blue behind it; the
# cat sits in the middle of the tongue, so the spots keep clear of it. A busy
# app may draw the panel a while after it is shown.
drawn() {
    screenshot notch_panel
    local spot
    for spot in "860 0" "1059 61" "880 30"; do
        [ "$(pixel notch_panel $spot)" = "000000" ] || { why="no panel at $spot: $(pixel notch_panel $spot)"; return 1; }
    done
    for spot in "859 30" "1060 30" "960 62"; do
        [ "$(pixel notch_panel $spot)" = "3B6EA8" ] || { why="the panel reaches $spot: $(pixel notch_panel $spot)"; return 1; }
    done
}
poll 30 drawn || fail "$why"

# A second copy quits at once with its line and touches nothing of the first.
marker=$(cat "$MARKER")
status=0
timeout 60 "$KESTROVA" >"$OUT/second.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second copy ended with status $status"
[ "$(grep -c -- "$REFUSED" "$LOG")" -eq 1 ] || fail "the second copy did not log its refusal once"
kill -0 "$APP_PID" 2>/dev/null || fail "the first copy stopped"
[ "$(cat "$MARKER")" = "$marker" ] || fail "the second copy changed the running marker"
[ "$(tail -n 1 "$LOG" | grep -c 'выход')" -eq 0 ] || fail "the second copy logged an exit"
[ "$(xdotool search --onlyvisible --classname kestrova | wc -l)" -eq 1 ] || fail "the second copy showed a panel"

kill -TERM "$APP_PID"
wait_for_exit "$APP_PID"
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after SIGTERM"
[ ! -e "$MARKER" ] || fail "running marker left after quit"

# Two copies at once: one runs, the other refuses.
"$KESTROVA" >"$OUT/twin1.out" 2>&1 &
twin1=$!
"$KESTROVA" >"$OUT/twin2.out" 2>&1 &
twin2=$!
PIDS+=($twin1 $twin2)
poll 60 has_lines "$LOG" "$REFUSED" 2 || fail "neither twin refused"
[ "$(grep -c -- "$REFUSED" "$LOG")" -eq 2 ] || fail "both twins refused"
sleep 1 # a twin that wrongly quits too would be gone by now
alive=0
for pid in $twin1 $twin2; do kill -0 "$pid" 2>/dev/null && alive=$((alive + 1)); done
[ "$alive" -eq 1 ] || fail "$alive twins running, expected 1"
echo "ok"
