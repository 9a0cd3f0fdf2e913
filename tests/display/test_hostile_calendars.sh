# Calendars that once brought the app down at every start or kept a core
# busy for ever, in a returning user's calendar folder: one with components
# nested 100,000 deep, one linked to /dev/zero, one whose rule never occurs
# though every day of it exists; one too large, one nobody may open, one that
# holds no calendar; and a calendar kept a file per event, as syncing tools
# keep one (1,000 small files). Each is said once in the log and left as it
# was; the pointer brings the tongue out as on any day; the folder takes one
# watch, not one a file; the calendar page names every file it leaves unread
# (calendar_page.png). The first half minute's processor time is judged
# beside a plain start of the same build made first in the same test, at most
# three times as much: a busy or slow machine slows both alike, while a rule
# walked for ever keeps a core busy.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

start_display 1920x1080
blue_desktop

# The tongue's black below the cat, and the cat in its 64 × 62 box (cut out for the eye).
came_out() {
    screenshot out
    [ "$(pixel out 959 61)" = "000000" ] || { why="the tongue is not out: $(pixel out 959 61)"; return 1; }
    convert "$OUT/out.png" -crop 64x62+928+0 +repage -filter point -resize 400% "$OUT/out_cat_4x.png"
    [ "$(coloured out_cat_4x.png)" -ge 2400 ] || { why="no cat on the tongue"; return 1; }
}

# measured_start NAME [CHECK]: the app started as a returning user with the
# pointer away, its tongue brought out by a device's motion, CHECK run, and
# $span seconds after the start its processor time (all threads, in ms) in
# cpu_NAME and its inotify watches in watches_NAME; then [AFTER] is run, the
# app quit and its log kept as NAME.log.
span=30
measured_start() {
    local name=$1 check=${2:-true} after=${3:-true}
    xdotool mousemove 960 540
    local began=${EPOCHREALTIME/./}
    start_app
    wait_for_log '\[start\] === Kestrova '
    find_panel
    wait_for_log '\[tongue\] прячется'
    wait_for_geometry "$panel" 860,0,200x24 "the tucked tongue"
    # Qt's main thread is the app's (another thread that asked first became it,
    # and then no move of the pointer reached the tongue).
    ! grep -q 'not created in the main() thread' "$OUT/app.out" || fail "$name: $(cat "$OUT/app.out")"
    bring_tongue_out
    poll 30 came_out || fail "$name: $why"
    "$check"
    span_passed() { [ $((${EPOCHREALTIME/./} - began)) -ge $((span * 1000000)) ]; }
    poll $((span + 60)) span_passed
    kill -0 "$APP_PID" 2>/dev/null || fail "$name: the app did not live through its first $span s"
    local ticks
    ticks=$(awk '{print $14 + $15}' "/proc/$APP_PID/stat")
    printf -v "cpu_$name" %d $((ticks * 1000 / $(getconf CLK_TCK)))
    printf -v "watches_$name" %d "$(cat /proc/"$APP_PID"/fdinfo/* 2>/dev/null | grep -c '^inotify wd:')"
    "$after"
    kill -TERM "$APP_PID"
    wait_for_exit "$APP_PID"
    [ "$EXIT_STATUS" -eq 0 ] || fail "$name: exit status $EXIT_STATUS after SIGTERM"
    mv "$LOG" "$OUT/$name.log"
}

# The baseline: the same build's plain start, its calendar folder the cat's own.
measured_start plain
echo "plain start: ${cpu_plain} ms of processor time in ${span} s, ${watches_plain} inotify watches"

calendars="$XDG_DATA_HOME/Kestrova/Calendars"
event() { # UID LINES...: a calendar of one event starting now
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:%s\r\nDTSTART:%s\r\n' "$1" "$(date -u +%Y%m%dT%H%M%SZ)"
    shift
    printf '%s\r\n' "$@"
    printf 'END:VEVENT\r\nEND:VCALENDAR\r\n'
}
event nested $(yes BEGIN:X-NEST | head -n 100000) $(yes END:X-NEST | head -n 100000) >"$calendars/nested.ics"
ln -s /dev/zero "$calendars/zero.ics"
event endless 'RRULE:FREQ=SECONDLY;BYSECOND=60;BYMINUTE=59;BYHOUR=23;BYMONTHDAY=29;BYMONTH=2' >"$calendars/endless.ics"
truncate -s 9M "$calendars/big.ics"
# A switch of the kernel's that can only be written: nobody opens it to read.
ln -s /proc/sys/vm/compact_memory "$calendars/closed.ics"
echo "no calendar" >"$calendars/broken.ics"
for i in $(seq 1000); do
    printf 'BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e%s\r\nDTSTART:20260301T%02d0000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
        "$i" $((i % 24)) >"$calendars/event-$i.ics"
done
nested_sum=$(md5sum <"$calendars/nested.ics")

said_once() {
    wait_for_log '\[calendar\] nested.ics: компоненты вложены глубже 64 уровней, файл не читаю'
    wait_for_log '\[calendar\] zero.ics: не обычный файл, не читаю'
    wait_for_log '\[calendar\] endless.ics: повторение .* не наступает никогда, показываю только начало'
    wait_for_log '\[calendar\] closed.ics: не открывается'
    wait_for_log '\[calendar\] big.ics: больше 8 МБ, не читаю'
}
# The shelf panel opened by a click on the tongue, on the calendar page: a
# line above the agenda for each reason a file is left unread.
calendar_page() {
    point_to 872 50
    poll 30 takes_pointer "$panel" || fail "the tongue does not take the pointer"
    xdotool click 1
    shelf_shown() { shelf=$(xdotool search --onlyvisible --name '^Полка$' 2>/dev/null | head -n 1) && [ -n "$shelf" ]; }
    poll 30 shelf_shown || fail "no shelf panel on screen"
    wait_for_geometry "$shelf" 710,0,500x202 "the shelf panel"
    # The calendar's cell in the header's tab bar; a busy app may take the
    # first click before the bar is laid out.
    calendar_tab() {
        xdotool mousemove $((710 + 500 - 18 - 137 + 2 * 23 + 11)) 27 click 1
        poll 5 at_geometry "$shelf" 710,0,500x272
    }
    poll 30 calendar_tab || fail "the panel on the calendar page is at $(geometry "$shelf"), expected 710,0,500x272"
    # A line for each of the five reasons between the day strip and the
    # agenda's first row: the runs of pixel rows there that hold any ink.
    page_named() {
        screenshot calendar_page
        convert "$OUT/calendar_page.png" -crop 500x272+710+0 +repage -filter point -resize 200% "$OUT/calendar_page_2x.png"
        local lines
        lines=$(text_lines calendar_page 480x90+720+96)
        [ "$lines" -eq 5 ] || { why="$lines lines above the agenda, not one for each of the 5 reasons"; return 1; }
    }
    poll 30 page_named || fail "$why"
}
# text_lines SHOT WxH+X+Y: the lines of text in that part of $OUT/SHOT.png.
text_lines() {
    local height=${2#*x}
    height=${height%%+*}
    convert "$OUT/$1.png" -crop "$2" +repage -colorspace gray -threshold 30% -scale "1x$height!" txt:- |
        awk 'NR > 1 { split($2, v, /[(,)]/); ink = v[2] > 0; lines += ink && !was; was = ink } END { print lines + 0 }'
}
measured_start hostile said_once calendar_page
echo "hostile start: ${cpu_hostile} ms of processor time in ${span} s, ${watches_hostile} inotify watches"

[ "$watches_hostile" -le $((watches_plain + 1)) ] ||
    fail "$watches_hostile inotify watches with the hostile calendars, $watches_plain without: one a file"
[ "$cpu_hostile" -le $((cpu_plain * 3)) ] ||
    fail "the app spent ${cpu_hostile} ms of processor time in its first ${span} s, a plain start ${cpu_plain} ms"
[ "$(md5sum <"$calendars/nested.ics")" = "$nested_sum" ] || fail "nested.ics was changed"
[ "$(readlink "$calendars/zero.ics")" = /dev/zero ] || fail "zero.ics is no longer the link it was"
[ "$(grep -c 'nested.ics: компоненты вложены' "$OUT/hostile.log")" -eq 1 ] || fail "the nesting was said more than once"
echo "ok"
