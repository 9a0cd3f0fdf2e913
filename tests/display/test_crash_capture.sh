# A crash leaves its title and a backtrace in the log and the running marker
# behind, the process still dies of its signal, and the next start says that
# the previous run ended without quitting.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
SIGNAL=${MAIN_THREAD_SIGNAL:?the main thread signal program}
MARKER="$XDG_STATE_HOME/Kestrova/.running"

start_display
start_app
wait_for_log '\[start\] === Kestrova '
# Straight to the main thread, whose backtrace the checks below read.
"$SIGNAL" "$APP_PID" "$(kill -l SEGV)"
wait_for_exit "$APP_PID"
[ "$EXIT_STATUS" -eq $((128 + 11)) ] || fail "exit status $EXIT_STATUS, not death by SIGSEGV"
grep -qx '=== СБОЙ: SIGSEGV (обращение к чужой памяти) ===' "$LOG" || fail "no crash title"
frames=$(sed -n '/=== СБОЙ: SIGSEGV/,$p' "$LOG" | grep -c '\[0x[0-9a-f]*\]$' || true)
[ "$frames" -ge 3 ] || fail "only $frames backtrace lines"
# One reader, no pipe: with pipefail a grep -q that stops at its match can
# leave the writer before it a broken pipe, and a found name would fail.
# main, or in an optimised build where main hands over by a jump, the function
# it hands over to (named as the linker knows it).
awk '/=== СБОЙ: SIGSEGV/ { crash = 1 } crash && /kestrova\((main|_Z[0-9A-Za-z_]+)\+/ { named = 1 } END { exit !named }' "$LOG" ||
    fail "the backtrace does not name the app's own functions"
[ -f "$MARKER" ] || fail "the running marker is gone after a crash"
cp "$LOG" "$OUT/crashed.log"

start_app
wait_for_log 'прошлый запуск закрылся без выхода (сбой, принудительное завершение или выключение компа)'
header=$(grep -n '\[start\] === Kestrova ' "$LOG" | tail -n 1 | cut -d: -f1)
previous=$(grep -n 'прошлый запуск закрылся без выхода' "$LOG" | cut -d: -f1)
[ "$previous" -eq $((header + 1)) ] || fail "the previous-run line is not right after the second header"
kill -TERM "$APP_PID"
wait_for_exit "$APP_PID"
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after SIGTERM"
[ ! -e "$MARKER" ] || fail "running marker left after quit"
echo "ok"
