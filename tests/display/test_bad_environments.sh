# Kestrova in a hostile environment: each case gives one clear line (on
# stderr or in the log), goes on or stops as a user would expect, and loses
# nothing that was saved. Root reads and writes any folder, so the cases of
# folders without rights run the app as nobody when the test runs as root;
# the full disk needs root to mount a small tmpfs and is skipped without it.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
start_display 1280x720

saved='{"setting.catName": {"string": "Барсик"}, "tongueMode": {"string": "always"}}'
# A timer that ended while the app was closed: the app saves at once on start.
ended=$(printf '{"timers":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Чай","color":2,"seconds":60,"total":60,"left":0,"end":%d}],"favorites":[],"recent":[]}' \
    $(($(date +%s) - 600 - 978307200)) | base64 -w0)

root=false
[ "$(id -u)" -eq 0 ] && root=true
# Only used by start, in the background: exec keeps the app's pid the one started.
as_user() {
    if $root; then exec setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all "$@"; else exec "$@"; fi
}
# The build tree may lie where nobody cannot enter (a clone in root's 0700
# home), so the user's folders and a copy of the binary move to a fresh
# folder in the system's temp folder that nobody can reach; every other
# folder handed to nobody lies in $reach too.
reach=$OUT
if $root; then
    reach=$(mktemp -d /tmp/kestrova-nobody.XXXXXX)
    trap 'cleanup; rm -rf "$reach"' EXIT
    chmod 755 "$reach"
    cp "$KESTROVA" "$reach/kestrova"
    KESTROVA="$reach/kestrova"
    export HOME="$reach/home" XDG_RUNTIME_DIR="$reach/runtime"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
    export XDG_CACHE_HOME="$HOME/.cache" LOG="$HOME/.local/state/Kestrova/kestrova.log"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    chown -R 65534:65534 "$HOME" "$XDG_RUNTIME_DIR"
    if ! setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$KESTROVA" -a -w "$HOME"; then
        echo "skipped: user nobody cannot reach $reach (its parent folders are closed to it)"
        exit 0
    fi
fi
folder="$XDG_CONFIG_HOME/Kestrova"
settings="$folder/defaults.json"
state="$XDG_STATE_HOME/Kestrova"
data="$XDG_DATA_HOME/Kestrova"
mkdir -p "$folder" "$state" "$data"
$root && chown -R 65534:65534 "$HOME"

# start NAME [as_user]: the app in the background, its output in $OUT/NAME.out.
# Root's own runs keep the harness's runtime folder, root's alone: in nobody's
# the lock would fall back to the shared temporary folder, where a run of this
# test in another checkout holds it and the copy gives way.
start() {
    local name=$1
    shift
    local runtime=$XDG_RUNTIME_DIR
    $root && [ $# -eq 0 ] && runtime=$OUT/runtime
    XDG_RUNTIME_DIR=$runtime "$@" "$KESTROVA" >"$OUT/$name.out" 2>&1 &
    APP_PID=$!
    PIDS+=($APP_PID)
}
# quit WHAT [NAME]: a normal quit. Run as another user, a sanitizer build may
# not read its own /proc entries, so its leak check fails at exit: not the app's.
quit() {
    kill -TERM "$APP_PID"
    wait_for_exit "$APP_PID"
    [ "$EXIT_STATUS" -eq 0 ] && return
    [ -n "${2:-}" ] && grep -q 'LeakSanitizer has encountered a fatal error' "$OUT/$2.out" && return
    fail "$1: exit status $EXIT_STATUS after SIGTERM"
}
# gave_way NAME PID: a copy that found another running ended with status 0
# (or, run as another user, failed only its sanitizer's leak check, as in quit).
gave_way() {
    local status=0
    wait "$2" || status=$?
    [ "$status" -eq 0 ] && return
    grep -q 'LeakSanitizer has encountered a fatal error' "$OUT/$1.out" && return
    fail "$1: the copy that gave way ended with status $status"
}
# own_lines NAME: how many lines the case's output has of the app's own; a
# sanitizer build run as another user adds its own warnings ("==PID==…").
own_lines() { grep -cv '^==[0-9]*==' "$OUT/$1.out" || true; }
# said NAME PATTERN: the case's output has exactly one line matching PATTERN.
said() {
    [ "$(grep -c -- "$2" "$OUT/$1.out")" -eq 1 ] || fail "$1: expected one line '$2' on stderr, got: $(cat "$OUT/$1.out")"
}
unchanged() { cmp -s "$settings" "$OUT/$1.kept" || fail "$1: the saved settings changed: $(cat "$settings")"; }
keep() { cp "$settings" "$OUT/$1.kept"; }
log_count() { grep -c -- "$1" "$LOG" 2>/dev/null || true; }
report=()

# A display that takes the connection and never answers: one line within the time limit.
kill -STOP "$XVFB_PID"
began=$SECONDS status=0
"$KESTROVA" >"$OUT/silent.out" 2>&1 || status=$?
kill -CONT "$XVFB_PID"
[ "$status" -eq 1 ] || fail "silent display: exit status $status"
[ "$(wc -l <"$OUT/silent.out")" -eq 1 ] || fail "silent display: $(cat "$OUT/silent.out")"
said silent "did not answer in 5 s"
[ $((SECONDS - began)) -lt 30 ] || fail "silent display: took $((SECONDS - began)) s to give up"
report+=("silent display: $(cat "$OUT/silent.out"), exit 1 after $((SECONDS - began)) s")

# A settings folder that cannot be read: the cat runs on defaults and saves nothing over it.
echo "$saved" >"$settings"
$root && chown 65534:65534 "$settings"
chmod 000 "$folder"
start unreadable-config as_user
wait_for_log '\[defaults\] настройки не прочитать'
find_panel
quit "unreadable config" unreadable-config
chmod 755 "$folder"
said unreadable-config 'настройки не прочитать: .*кот работает на стандартных и ничего не сохраняет'
[ "$(cat "$settings")" = "$saved" ] || fail "unreadable config: the settings changed: $(cat "$settings")"
report+=("unreadable config folder: $(cat "$OUT/unreadable-config.out")")

# A log folder that cannot be written: said on stderr, and the cat runs without a log.
chmod 000 "$state"
start unwritable-state as_user
poll 60 grep -q 'журнал не открыть' "$OUT/unwritable-state.out" || fail "unwritable state: nothing said: $(cat "$OUT/unwritable-state.out")"
find_panel
quit "unwritable state" unwritable-state
chmod 755 "$state"
said unwritable-state 'журнал не открыть (.*kestrova.log: Permission denied) — записи пропадают'
report+=("unwritable log folder: $(cat "$OUT/unwritable-state.out")")

# A FIFO where the log belongs: neither waited on nor written into; the tongue comes.
mv "$LOG" "$OUT/kept.log"
mkfifo "$LOG"
start fifo-log
find_panel
screenshot fifo-log
quit "fifo log"
said fifo-log 'журнал не открыть (.*kestrova.log: не обычный файл) — записи пропадают'
[ -p "$LOG" ] || fail "fifo log: the FIFO was replaced"
rm "$LOG"
mv "$OUT/kept.log" "$LOG"
report+=("log is a FIFO: $(cat "$OUT/fifo-log.out")")

# A data folder that cannot be written with a timer state that cannot be read:
# the state cannot be set aside there, so it stays in the settings.
printf '{"timer.state": {"bytes": "%s"}, "tongueMode": {"string": "always"}}\n' "$(echo '{"timers":[' | base64 -w0)" >"$settings"
$root && chown 65534:65534 "$settings"
keep unwritable-data
chmod 555 "$data"
start unwritable-data as_user
wait_for_log '\[timer\] сохранённые таймеры не читаются; отложить не удалось'
quit "unwritable data" unwritable-data
chmod 755 "$data"
grep -q "\"bytes\": \"$(echo '{"timers":[' | base64 -w0)\"" "$settings" || fail "unwritable data: the unreadable timer state was dropped: $(cat "$settings")"
report+=("unwritable data folder: log '$(grep -o 'сохранённые таймеры не читаются; отложить не удалось.*' "$LOG" | head -n 1)'; the unreadable timer state stays in the settings")

# A folder where the settings file belongs: set aside whole, out of the settings file's way.
rm -f "$settings"
mkdir -p "$settings/inside"
start settings-folder
wait_for_log '\[defaults\] настройки не читаются: не файл'
find_panel
quit "settings folder"
[ ! -d "$settings" ] || fail "settings folder: still a folder in the settings file's place"
aside=$(find "$folder" -maxdepth 1 -name 'defaults.json.unreadable-*' -type d)
[ -d "$aside/inside" ] || fail "settings folder: the folder was not kept whole"
report+=("settings file is a folder: log '$(grep -o 'настройки не читаются: не файл.*' "$LOG" | head -n 1)'")
rm -rf "$aside"

# A full disk: the save at start fails with one line and the saved file stays as it was.
if $root && mount -t tmpfs -o size=64k tmpfs "$folder"; then
    printf '{"timer.state": {"bytes": "%s"}, "tongueMode": {"string": "always"}}\n' "$ended" >"$settings"
    keep full-disk
    head -c 1M /dev/zero >"$folder/filler" 2>/dev/null || true
    start full-disk
    wait_for_log '\[storage\] не записать .*No space left on device'
    quit "full disk"
    unchanged full-disk
    report+=("full disk: log '$(grep -o 'не записать .*No space left on device' "$LOG" | head -n 1)'; the settings file unchanged")
    umount "$folder"
else
    report+=("full disk: skipped (mounting a small tmpfs needs root)")
fi

# A calendar invite whose rules never come (the 30th of February) or come
# once in decades (counted from its start: walked from there), in the
# returning user's automatic tongue mode: the start goes on, the rule that
# never comes is told once (the rare one at most once: laid out only over
# the days asked, it may well be walked in time), the tongue comes to the
# pointer, and SIGTERM ends the app.
mkdir -p "$data/Calendars"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:never\r\nDTSTART:%s\r\nRRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:rare\r\nDTSTART:%s\r\nRRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO;COUNT=2\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$(date -u +%Y%m%dT080000Z)" "$(date -u +%Y%m%dT090000Z)" >"$data/Calendars/invite.ics"
rm -f "$settings"
returning_user
blue_desktop
tucked=$(log_count '\[tongue\] прячется') out=$(log_count '\[tongue\] выезжает')
began=$SECONDS
start calendars
poll 60 eval '[ "$(log_count "\[tongue\] прячется")" -gt "$tucked" ]' || fail "calendars: the tongue never settled"
find_panel
wait_for_geometry "$panel" 540,0,200x24 "the tucked tongue"
point_to 640 45
poll 60 eval '[ "$(log_count "\[tongue\] выезжает")" -gt "$out" ]' || fail "calendars: the tongue did not come to the pointer"
wait_for_geometry "$panel" 540,0,200x62 "the tongue that came out"
cat_shown() {
    screenshot calendars
    convert "$OUT/calendars.png" -crop 64x62+608+0 +repage "$OUT/calendars_cat.png"
    [ "$(coloured calendars_cat.png)" -ge 150 ]
}
poll 30 cat_shown || fail "calendars: no cat on the tongue"
quit "calendars"
[ "$(log_count 'invite.ics: повторение .* не наступает никогда')" -eq 1 ] || fail "calendars: the never-occurring rule was not told once"
[ "$(log_count 'invite.ics: повторение .* не раскладывается')" -le 1 ] || fail "calendars: the rule given up was told more than once"
report+=("calendar rules that never or hardly ever occur: tongue and quit after $((SECONDS - began)) s; log '$(grep -o 'повторение .* не \(наступает\|раскладывается\).*' "$LOG" | tr '\n' ';')'")
rm -rf "$data/Calendars"

# Two copies started at the same moment: one runs, the other says so in one
# line on standard error and leaves, writing nothing into the running copy's
# log. They run as the user the folders belong to (what root's runs made
# there is given back to them): only a data folder of the user's own holds a lock.
echo "$saved" >"$settings"
$root && chown -R 65534:65534 "$HOME"
REFUSED='^kestrova: кот уже запущен — вторая копия закрывается$'
headers() { log_count '\[start\] === Kestrova '; }
before=$(headers)
start first as_user
first=$APP_PID
start second as_user
second=$APP_PID
poll 60 eval 'ended $first || ended $second' || fail "two copies: both still run"
if ended "$first"; then APP_PID=$second runner=second gave=first; else APP_PID=$first runner=first gave=second; fi
gave_way "$gave" "${!gave}"
kill -0 "$APP_PID" || fail "two copies: none runs"
said "$gave" "$REFUSED"
[ "$(own_lines "$gave")" -eq 1 ] || fail "two copies: the copy that gave way said more: $(cat "$OUT/$gave.out")"
wait_for_log '\[tongue\]'
[ "$(headers)" -eq $((before + 1)) ] || fail "two copies: $(($(headers) - before)) start headers, expected the running copy's alone"
[ "$(log_count 'кот уже запущен')" -eq 0 ] || fail "two copies: the copy that gave way wrote into the log"
running=$APP_PID

# refused NAME STATUS: a copy that found no way to run over the data folder:
# its window says why (a copy started from the desktop's menu has no
# terminal), and once the user has closed it the copy ends with STATUS,
# having said exactly one line on standard error and written nothing in the
# log (none of the lines after the first $log_before).
refused() {
    local name=$1 status=$2 window=""
    dialog() { window=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | head -n 1) && [ -n "$window" ]; }
    poll 60 dialog || fail "$name: no window says why: $(cat "$OUT/$name.out")"
    sleep 0.5
    screenshot "$name"
    convert "$OUT/$name.png" -crop "$(geometry "$window" | sed -E 's/^([0-9]+),([0-9]+),(.*)$/\3+\1+\2/')" +repage "$OUT/${name}_window.png"
    closes() {
        xdotool windowactivate "$window" 2>/dev/null || true
        xdotool key Return
        poll 1 ended "$APP_PID"
    }
    poll 30 closes || fail "$name: the window did not close on Return"
    local ended_with=0
    wait "$APP_PID" || ended_with=$?
    [ "$ended_with" -eq "$status" ] || grep -q 'LeakSanitizer has encountered a fatal error' "$OUT/$name.out" ||
        fail "$name: ended with status $ended_with, expected $status"
    [ "$(own_lines "$name")" -eq 1 ] || fail "$name: more than one line on standard error: $(cat "$OUT/$name.out")"
    local added
    added=$(tail -n +$((log_before + 1)) "$LOG")
    ! grep -q '=== Kestrova \|уже запущен\|не запускается\|блокировк' <<<"$added" || fail "$name: wrote into the log: $added"
}

# A copy of another session (a runtime folder of its own) over the same data
# gives way too; its screen shows no cat, so a window says so.
mkdir -p "$reach/runtime-2" && chmod 700 "$reach/runtime-2"
$root && chown 65534:65534 "$reach/runtime-2"
log_before=$(wc -l <"$LOG")
XDG_RUNTIME_DIR="$reach/runtime-2" start other-session as_user
refused other-session 0
said other-session "^kestrova: кот уже запущен с той же папкой данных ($data) — вторая копия закрывается$"
# Without a runtime folder (started from a shell without XDG_RUNTIME_DIR): the
# same one line, nothing of Qt's about the missing folder before it.
private_tmp="$HOME/tmp-no-runtime"
mkdir -p "$private_tmp" && chmod 700 "$private_tmp"
$root && chown 65534:65534 "$private_tmp"
log_before=$(wc -l <"$LOG")
start no-runtime as_user env -u XDG_RUNTIME_DIR TMPDIR="$private_tmp"
refused no-runtime 0
said no-runtime "^kestrova: кот уже запущен с той же папкой данных ($data) — вторая копия закрывается$"
APP_PID=$running
kill -0 "$APP_PID" || fail "other session: the running copy ended"
quit "two copies" "$runner"
report+=("two copies at once: one runs; the other: '$(grep '^kestrova:' "$OUT/$gave.out")', exit 0, nothing in the log")
report+=("a copy of another session over the same data: gave way, '$(grep '^kestrova:' "$OUT/other-session.out")', a window")
report+=("a copy without XDG_RUNTIME_DIR: '$(grep -v '^==[0-9]*==' "$OUT/no-runtime.out")'")

# The data folder's lock file in the way (a folder, another user's file, as
# once set up a second copy over the same notes): the cat does not start, says
# why and what to do, and writes nothing; gone, the cat starts.
lock="$data/.lock"
lock_cases=(folder)
$root && lock_cases+=(foreign)
for what in "${lock_cases[@]}"; do
    rm -rf "$lock"
    case $what in
    folder) mkdir -p "$lock/inside"; $root && chown -R 65534:65534 "$lock"; why="на месте файла блокировки $lock папка — удалите её и запустите кота снова" ;;
    # Root's, as the app runs as nobody.
    foreign) touch "$lock"; chmod 666 "$lock"; why="файл блокировки $lock принадлежит другому пользователю — удалите его и запустите кота снова" ;;
    esac
    log_before=$(wc -l <"$LOG")
    start "lock-$what" as_user
    refused "lock-$what" 1
    said "lock-$what" "^kestrova: кот не запускается, чтобы две копии не писали в одни файлы: $why$"
    report+=("data lock a $what: '$(grep '^kestrova:' "$OUT/lock-$what.out")', exit 1, a window")
done
rm -rf "$lock"
start lock-gone as_user
wait_for_log '\[tongue\]'
find_panel
quit "lock gone" lock-gone

printf '%s\n' "${report[@]}" | tee "$OUT/report.txt"
echo "ok"
