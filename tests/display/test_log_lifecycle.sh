# The app writes its log header on start and "выход" on a normal quit, and
# removes its running marker; so it does when its X server goes away, and the
# next start reports no crash. Without an X display, or with one no server
# answers, it says so and stops.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

status=0
env -u DISPLAY "$KESTROVA" >"$OUT/nodisplay.out" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "started without an X display"
[ "$(wc -l <"$OUT/nodisplay.out")" -eq 1 ] || fail "expected one line without a display: $(cat "$OUT/nodisplay.out")"
grep -q "X11" "$OUT/nodisplay.out" || fail "the no-display line does not name X11"
# A display that names no server is refused the same way, before Qt aborts on it.
status=0
DISPLAY=:987 "$KESTROVA" >"$OUT/noserver.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "exit status $status with no server at the display"
[ "$(wc -l <"$OUT/noserver.out")" -eq 1 ] || fail "expected one line with no server: $(cat "$OUT/noserver.out")"

start_display
start_app
wait_for_log '\[start\] === Kestrova '
# The marker follows the header line, which a busy machine may show first.
poll 10 test -f "$XDG_STATE_HOME/Kestrova/.running" || fail "no running marker while running"
kill -TERM "$APP_PID"
wait_for_exit "$APP_PID"
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after SIGTERM"
last=$(tail -n 1 "$LOG")
[[ "$last" =~ ^[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}\ \[start\]\ выход$ ]] || fail "last line is '$last'"
[ ! -e "$XDG_STATE_HOME/Kestrova/.running" ] || fail "running marker left after quit"

# The X server killed under the app: a quit all the same.
start_app
wait_for_count "$LOG" '\[start\] === Kestrova ' 2
poll 10 test -f "$XDG_STATE_HOME/Kestrova/.running" || fail "no running marker while running"
kill -KILL "$XVFB_PID"
wait_for_exit "$APP_PID"
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after the X server went away: $(cat "$OUT/app.out")"
[ "$(tail -n 2 "$LOG" | sed 's/^[0-9:.]* //')" = "$(printf '[start] связь с X-сервером оборвалась — выхожу\n[start] выход')" ] ||
    fail "the log ends with '$(tail -n 2 "$LOG")'"
[ ! -e "$XDG_STATE_HOME/Kestrova/.running" ] || fail "running marker left after the X server went away"
start_display
start_app
wait_for_count "$LOG" '\[start\] === Kestrova ' 3
# The check of the previous run comes before the panel does.
find_panel
! grep -q 'прошлый запуск закрылся без выхода' "$LOG" || fail "the next start reports a crash: $(grep 'прошлый запуск' "$LOG")"
kill -TERM "$APP_PID"
wait_for_exit "$APP_PID"
echo "ok"
