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
# Once the window manager has done its part: the active window is the panel,
# full screen and kept in front. The countdown digit is white in the middle of
# the dimmed screen; the stand-in game's field (a dark blue box) lies under
# the notch.
shown() {
    local active state whites
    active=$(xdotool getactivewindow 2>/dev/null) || { why="no active window"; return 1; }
    [ "$(geometry "$active")" = "0,0,1280x800" ] || { why="the panel's geometry is $(geometry "$active")"; return 1; }
    state=$(xprop -id "$active" _NET_WM_STATE)
    grep -q _NET_WM_STATE_ABOVE <<<"$state" && grep -q _NET_WM_STATE_FULLSCREEN <<<"$state" ||
        { why="the panel is not full screen and kept in front: $state"; return 1; }
    screenshot countdown
    [ "$(rgb 320 200)" = "40,44,70" ] || { why="no game field under the notch: $(rgb 320 200)"; return 1; }
    [ "$(rgb 5 795)" = "0,0,0" ] || { why="the corner is $(rgb 5 795), not the dimmed black desktop"; return 1; }
    whites=$(convert "$OUT/countdown.png" -crop 120x160+580+320 +repage -fill black +opaque white -format "%[fx:int(mean*w*h)]" info:)
    [ "$whites" -gt 400 ] || { why="no countdown digit in the middle ($whites white pixels)"; return 1; }
}
poll 20 shown || fail "$why"

xdotool key Escape
wait_for_log '\[game\] игра закрыта: fish'
wait_for_exit "$PROBE_PID"
[ "$EXIT_STATUS" -eq 0 ] || fail "the probe ended with $EXIT_STATUS"
screenshot closed
echo "ok"
