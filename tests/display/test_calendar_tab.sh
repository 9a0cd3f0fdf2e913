# The calendar page in tab-host over a folder of calendars: the strip's
# weekday names read as this screen draws them; a click on a day of the
# strip shows that day, the check ticks a reminder done in its file, a
# new event typed in Russian lands in the app's own calendar, with the link
# typed after a click through a failed paste's tip. Then the gear
# menu over the same folder: the calendars sorted by title with the hidden one
# unchecked, a file that is no calendar left out, reminders and the warning
# lead from the settings; a choice from the keyboard is stored and shows when
# the menu opens again.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
[ -x "${TAB_HOST:-}" ] || fail "TAB_HOST does not name tab-host"

start_display 1280x720
# A Russian keyboard, so xdotool types the title's letters with the layout's
# own keys instead of remapping a spare key for each (which can lose one).
setxkbmap ru

calendars="$XDG_DATA_HOME/Kestrova/Calendars"
mkdir -p "$calendars"
calendar() { # FILE TITLE [COMPONENTS]
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:%s\r\n%bEND:VCALENDAR\r\n' "$2" "${3:-}" >"$calendars/$1"
}
# Local wall-clock times of today (or DAYS later) in UTC, as iCalendar writes them.
stamp() { date -u -d "@$(date -d "$(date -d "${2:-0} days" +%F) $1" +%s)" +%Y%m%dT%H%M%SZ; }
today=$(date +%Y%m%d)
tomorrow=$(date -d tomorrow +%Y%m%d)
yesterday=$(date -d yesterday +%Y%m%d)
# At 15:xx: a holiday, a call under way, a review tomorrow; a reminder overdue
# since yesterday and one at 10:00 today. The calendar's magenta marks its
# reminders' check circles.
work="COLOR:#FF00FF\r\n"
work+="BEGIN:VEVENT\r\nUID:holiday\r\nDTSTART;VALUE=DATE:$today\r\nDTEND;VALUE=DATE:$tomorrow\r\nSUMMARY:Отпуск\r\nEND:VEVENT\r\n"
work+="BEGIN:VEVENT\r\nUID:call\r\nDTSTART:$(stamp 14:00)\r\nDTEND:$(stamp 17:00)\r\nSUMMARY:Созвон с командой\r\n"
work+="LOCATION:https://meet.google.com/abc-defg-hij\r\nEND:VEVENT\r\n"
work+="BEGIN:VEVENT\r\nUID:review\r\nDTSTART:$(stamp 11:00 1)\r\nDTEND:$(stamp 12:00 1)\r\nSUMMARY:Ревью\r\nEND:VEVENT\r\n"
work+="BEGIN:VTODO\r\nUID:water\r\nSUMMARY:Полить цветы\r\nDUE;VALUE=DATE:$yesterday\r\nEND:VTODO\r\n"
work+="BEGIN:VTODO\r\nUID:food\r\nSUMMARY:Купить корм\r\nDUE:$(stamp 10:00)\r\nEND:VTODO\r\n"
calendar work.ics "Работа" "$work"
calendar family.ics "Семья"
calendar p10.ics "Проект 10"
calendar p9.ics "Проект 9"
echo "not a calendar" >"$calendars/broken.ics"
family=$(realpath "$calendars/family.ics")
mkdir -p "$XDG_CONFIG_HOME/Kestrova"
cat >"$XDG_CONFIG_HOME/Kestrova/tab-host.json" <<JSON
{"calendar.hidden": {"strings": ["$family"]}, "calendar.lead": {"int": 5}}
JSON

# The page: the window's page starts 14 points in, under a 24-point header;
# the strip's seven days share 472 points with the 32-point add button, 4 apart.
start_tab_host calendar
page_pid=$HOST_PID
page_placed() {
    [[ "$(geometry "$host")" =~ ^([0-9]+),([0-9]+),([0-9]+)x([0-9]+)$ ]] || { why="no geometry"; return 1; }
    HX=${BASH_REMATCH[1]} HY=${BASH_REMATCH[2]} HW=${BASH_REMATCH[3]} HH=${BASH_REMATCH[4]}
}
poll 60 page_placed || fail "$why"
strip_y=$((14 + 24 + 16))
day_left() { echo $((14 + $1 * 440 / 7)); }
day_x() { echo $(($(day_left "$1") + 29)); }
shoot() { import -window root -crop "${HW}x${HH}+${HX}+${HY}" +repage "$OUT/$1.png"; }
# A day's button is lit (white at 18 %) when shown, dim (5 %) otherwise: its left edge's grey.
lit() { [ $((16#$(pixel "$1" $(($(day_left "$2") + 6)) $strip_y | cut -c1-2))) -gt $((16#34)) ]; }
# Reminders' check circles, in the calendar's magenta, crossed by the column
# through their centres: each ring shows there as a top and a bottom run.
magenta_runs() { # SHOT: the first y of each magenta run in that column
    convert "$OUT/$1.png" -crop "1x$((HH - 78))+$((14 + 6 + 8))+78" +repage txt:- |
        awk -F'[,: ]+' '/#F[0-9A-F]00F[0-9A-F]/ {y = $2 + 78; if (y != last + 1) print y; last = y}'
}
circles() { echo $(($(magenta_runs "$1" | wc -l) / 2)); }
has_reminders() { shoot page; [ "$(circles page)" -eq 2 ] || { why="$(circles page) reminder circles"; return 1; }; }
poll 60 has_reminders || fail "the page shows no reminders: $why"
lit page 0 || fail "today is not lit"
! lit page 1 || fail "tomorrow is lit"

# Each day's name («сегодня», «чт», «сб»…), above its number: its strokes
# stand out from the button by 4.5:1 as drawn here, not only as a pen colour
# (at 9 pixels thin strokes cover no pixel whole and show fainter).
names=()
for day in 0 1 2 3 4 5 6; do
    name="name$day"
    convert "$OUT/page.png" -crop "51x13+$(($(day_left $day) + 4))+40" +repage "$OUT/$name.png"
    read -r face ink ratio <<<"$(ink_contrast "$name" 51x13+0+0)"
    awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' || fail "day $day's name shows $ink on $face, $ratio:1"
    names+=("$OUT/$name.png")
done
convert "${names[@]}" +append -filter point -resize 600% "$OUT/names_6x.png"

# Tomorrow: its review, and the header's date moves on.
xdotool mousemove --window "$host" "$(day_x 1)" $strip_y click 1
tomorrow_shown() { shoot day; lit day 1 && ! lit day 0; }
poll 30 tomorrow_shown || fail "a click on tomorrow did not show it"

# Back to today; the check of the first reminder (overdue since yesterday) ticks it done.
xdotool mousemove --window "$host" "$(day_x 0)" $strip_y click 1
# The day's button is lit before its list is laid out again: today is shown
# once its two reminders are back.
today_shown() {
    shoot today
    lit today 0 || { why="today is not lit"; return 1; }
    [ "$(circles today)" -eq 2 ] || { why="$(circles today) reminder circles on today"; return 1; }
}
poll 30 today_shown || fail "a click on today did not show it: $why"
runs=($(magenta_runs today))
xdotool mousemove --window "$host" $((14 + 6 + 8)) $(((runs[0] + runs[1]) / 2)) click 1
# The VTODO of UID water, as one line per component.
todo() { tr -d '\r' <"$calendars/work.ics" | awk -v uid="UID:$1" '/^BEGIN:VTODO/ {c = ""} {c = c $0 " "} /^END:VTODO/ && index(c, uid " ") {print c}'; }
completed() { todo water | grep -q 'STATUS:COMPLETED'; }
poll 30 completed || fail "the reminder was not completed: $(todo water)"
todo food | grep -q 'STATUS:COMPLETED' && fail "the other reminder was completed too"
one_circle_less() { shoot ticked; [ "$(circles ticked)" -eq 1 ]; }
poll 30 one_circle_less || fail "the ticked reminder still shows"

# The add button opens the form with the typing cursor in the title; Return makes the event.
add_x=$((14 + 472 - 16))
xdotool mousemove --window "$host" $add_x $strip_y click 1
# The add button's face beside its symbol: lighter while the form is open.
add_face() { pixel "$1" $((add_x - 12)) $strip_y; }
form_open() { shoot form; [ "$(add_face form)" != "$(add_face ticked)" ]; }
poll 30 form_open || fail "the form did not open"
xdotool type --delay 40 "Обед с котом"
shoot typed
# Latin keys from here on: Ctrl+V on a Russian-only layout makes xdotool bind
# "v" to a spare key for an instant, and a busy app that reads the keyboard
# map only after it was put back gets a key with no symbol (no paste at all).
setxkbmap us
# A paste into the time field with nothing on the clipboard is said in a tip
# under the field, over the link field; a click there goes to the link field,
# and what is typed lands in it (Qt's tooltip took that click, and the
# letters went to the time field and were lost).
xdotool mousemove --window "$host" 49 152 click 1
xdotool key ctrl+v
wait_for_log '\[paste\] Нечего вставить'
link_x=200 link_y=178
tip_over_link() {
    local w tip=""
    for w in $(xdotool search --onlyvisible --classname tab-host 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && tip=$w
    done
    [ -n "$tip" ] || { why="no tip shows"; return 1; }
    [[ "$(geometry "$tip")" =~ ^([0-9]+),([0-9]+),([0-9]+)x([0-9]+)$ ]] || { why="no geometry"; return 1; }
    local x=$((HX + link_x)) y=$((HY + link_y))
    ((BASH_REMATCH[1] <= x && x < BASH_REMATCH[1] + BASH_REMATCH[3] &&
        BASH_REMATCH[2] <= y && y < BASH_REMATCH[2] + BASH_REMATCH[4])) ||
        { why="the tip at $(geometry "$tip") is not over the link field"; return 1; }
}
poll 30 tip_over_link || fail "$why"
shoot tip
xdotool mousemove --window "$host" $link_x $link_y click 1
xdotool type --delay 40 "meet.example.org/kot"
shoot linked
xdotool key Return
own="$calendars/Кот.ics"
made() { [ -f "$own" ] && tr -d '\r' <"$own" | grep -q '^SUMMARY:Обед с котом$'; }
poll 30 made || fail "the event was not made: $(cat "$own" 2>/dev/null)"
tr -d '\r' <"$own" | grep -q '^URL:https://meet.example.org/kot$' || fail "the link typed after the tip was lost: $(cat "$own")"
form_closed() { shoot created; [ "$(add_face created)" = "$(add_face ticked)" ]; }
poll 30 form_closed || fail "the form stayed open"
for shot in page day today ticked form typed tip linked created; do
    convert "$OUT/$shot.png" -filter point -resize 200% "$OUT/${shot}_2x.png"
done
kill "$page_pid"
wait "$page_pid" 2>/dev/null || true

start_tab_host calendar-menu
wait_for_log '\[calendar\] календарь не читается, пропускаю: broken.ics'
# The menu opens over the host's top-left corner once the window is placed.
menu_open() {
    menu=$(xdotool search --onlyvisible --classname tab-host 2>/dev/null | grep -vx "$host" | head -n 1) && [ -n "$menu" ] ||
        { why="no menu window"; return 1; }
    [[ "$(geometry "$menu")" =~ ^([0-9]+),([0-9]+),([0-9]+)x([0-9]+)$ ]] || { why="no geometry"; return 1; }
    MX=${BASH_REMATCH[1]} MY=${BASH_REMATCH[2]} MW=${BASH_REMATCH[3]} MH=${BASH_REMATCH[4]}
    # Кот, four calendars, Напоминания, four warnings and two section titles.
    [ "$MH" -gt 240 ] || { why="the menu is only $MH high"; return 1; }
}
poll 30 menu_open || fail "$why"
import -window root -crop "${MW}x${MH}+${MX}+${MY}" +repage "$OUT/menu.png"
convert "$OUT/menu.png" -filter point -resize 200% "$OUT/menu_2x.png"
# Something is written on it, in more than the menu's plain colour.
[ "$(convert "$OUT/menu.png" -format '%k' info:)" -gt 20 ] || fail "the menu shows no items"

# The last item, "За 15 мин", from the keyboard (down to the first, up round to
# the last): stored in the host's settings.
xdotool key Down Up Return
settings() { tr -d ' \n' <"$XDG_CONFIG_HOME/Kestrova/tab-host.json"; }
stored() { settings | grep -q '"calendar.lead":{"int":15}'; }
poll 30 stored || fail "the lead was not stored: $(settings)"

# Open again with a click on the host; the first item, Кот, hides its calendar.
xdotool mousemove --window "$host" 40 20 click 1
poll 30 menu_open || fail "the menu did not open again: $why"
import -window root -crop "${MW}x${MH}+${MX}+${MY}" +repage "$OUT/menu_again.png"
xdotool key Down Return
# Its path as `settings` reads it, spaces taken out (a clone in «Мои проекты»).
own=$(realpath "$calendars/Кот.ics" | tr -d ' ')
hidden() { settings | grep -qF "\"$own\""; }
poll 30 hidden || fail "Кот was not hidden: $(settings)"
echo "ok"
