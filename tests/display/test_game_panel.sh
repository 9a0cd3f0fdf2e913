# The game panel covers the screen in front of everything with the keyboard,
# shows the countdown over the dimmed desktop, and Escape closes it.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
PROBE=${GAME_PANEL_PROBE:?the game panel probe program}
[ -x "$PROBE" ] || fail "no probe program at $PROBE"

start_display 1280x800
"$PROBE" fish >"$OUT/probe.out" 2>&1 &
PROBE_PID=$!
PIDS+=($PROBE_PID)
wait_for_log '\[game\] игра открыта: fish'
# The probe runs game time at a quarter speed: the countdown shows for 9.6 s.
rgb() { convert "$OUT/countdown.png" -crop "1x1+$1+$2" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" info:; }
for _ in $(seq 20); do
    screenshot countdown
    [ "$(rgb 320 200)" = "40,44,70" ] && break
    sleep 0.2
done

# The active window is the panel, and it covers the whole screen.
active=$(xdotool getactivewindow) || fail "no active window"
geometry=$(xwininfo -id "$active" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x","y","w","h}')
[ "$geometry" = "0,0,1280,800" ] || fail "the panel's geometry is $geometry"
state=$(xprop -id "$active" _NET_WM_STATE)
echo "$state" | grep -q _NET_WM_STATE_ABOVE && echo "$state" | grep -q _NET_WM_STATE_FULLSCREEN \
    || fail "the panel is not full screen and kept in front: $state"

# The countdown digit is white in the middle of the dimmed screen; the stand-in
# game's field (a dark blue box) lies under the notch.
[ "$(rgb 5 795)" = "0,0,0" ] || fail "the corner is $(rgb 5 795), not the dimmed black desktop"
[ "$(rgb 320 200)" = "40,44,70" ] || fail "no game field under the notch: $(rgb 320 200)"
whites=$(convert "$OUT/countdown.png" -crop 120x160+580+320 +repage -fill black +opaque white -format "%[fx:int(mean*w*h)]" info:)
[ "$whites" -gt 400 ] || fail "no countdown digit in the middle ($whites white pixels)"

xdotool key Escape
wait_for_log '\[game\] игра закрыта: fish'
wait_for_exit "$PROBE_PID"
[ "$EXIT_STATUS" -eq 0 ] || fail "the probe ended with $EXIT_STATUS"
screenshot closed
echo "ok"
