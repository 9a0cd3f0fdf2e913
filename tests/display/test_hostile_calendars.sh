# Calendars that once brought the app down at every start or kept a core
# busy for ever, in a returning user's calendar folder: one with components
# nested 100,000 deep, one linked to /dev/zero, and one whose rule never
# occurs though every day of it exists. Each is said once in the log and
# left as it was; the pointer brings the tongue out as on any day, and the
# app's first minute costs it less than 5 s of processor time.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

start_display 1920x1080
blue_desktop

calendars="$XDG_DATA_HOME/Kestrova/Calendars"
mkdir -p "$calendars"
event() { # UID LINES...: a calendar of one event starting now
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:%s\r\nDTSTART:%s\r\n' "$1" "$(date -u +%Y%m%dT%H%M%SZ)"
    shift
    printf '%s\r\n' "$@"
    printf 'END:VEVENT\r\nEND:VCALENDAR\r\n'
}
event nested $(yes BEGIN:X-NEST | head -n 100000) $(yes END:X-NEST | head -n 100000) >"$calendars/nested.ics"
ln -s /dev/zero "$calendars/zero.ics"
event endless 'RRULE:FREQ=SECONDLY;BYSECOND=60;BYMINUTE=59;BYHOUR=23;BYMONTHDAY=29;BYMONTH=2' >"$calendars/endless.ics"
nested_sum=$(md5sum <"$calendars/nested.ics")

xdotool mousemove 960 540
began=${EPOCHREALTIME/./}
start_app
wait_for_log '\[start\] === Kestrova '
find_panel
wait_for_log '\[calendar\] nested.ics: компоненты вложены глубже 64 уровней, файл не читаю'
wait_for_log '\[calendar\] zero.ics: не обычный файл, не читаю'
wait_for_log '\[calendar\] endless.ics: повторение .* не наступает никогда, показываю только начало'
wait_for_log '\[tongue\] прячется'
wait_for_geometry "$panel" 860,0,200x24 "the tucked tongue"

# A device's motion to the cat's place below the notch brings the tongue out.
bring_tongue_out
# The tongue's black below the cat, and the cat in its 64 × 62 box (cut out for the eye).
came_out() {
    screenshot out
    [ "$(pixel out 959 61)" = "000000" ] || { why="the tongue is not out: $(pixel out 959 61)"; return 1; }
    convert "$OUT/out.png" -crop 64x62+928+0 +repage -filter point -resize 400% "$OUT/out_cat_4x.png"
    [ "$(coloured out_cat_4x.png)" -ge 2400 ] || { why="no cat on the tongue"; return 1; }
}
poll 30 came_out || fail "$why"

# The first minute's processor time, all threads, in the kernel's ticks.
minute_passed() { [ $((${EPOCHREALTIME/./} - began)) -ge 60000000 ]; }
poll 90 minute_passed
kill -0 "$APP_PID" 2>/dev/null || fail "the app did not live through its first minute"
ticks=$(awk '{print $14 + $15}' "/proc/$APP_PID/stat")
cpu_ms=$((ticks * 1000 / $(getconf CLK_TCK)))
echo "processor time in the first minute: ${cpu_ms} ms"
[ "$cpu_ms" -lt 5000 ] || fail "the app spent ${cpu_ms} ms of processor time in its first minute"

kill -TERM "$APP_PID"
wait_for_exit "$APP_PID"
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after SIGTERM"
[ "$(md5sum <"$calendars/nested.ics")" = "$nested_sum" ] || fail "nested.ics was changed"
[ "$(readlink "$calendars/zero.ics")" = /dev/zero ] || fail "zero.ics is no longer the link it was"
[ "$(grep -c 'nested.ics: компоненты вложены' "$LOG")" -eq 1 ] || fail "the nesting was said more than once"
echo "ok"
