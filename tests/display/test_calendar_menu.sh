# The calendar page's gear menu in tab-host over a folder of calendars: the
# calendars sorted by title with the hidden one unchecked, a file that is no
# calendar left out, reminders and the warning lead from the settings; a
# choice from the keyboard is stored and shows when the menu opens again.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
[ -x "${TAB_HOST:-}" ] || fail "TAB_HOST does not name tab-host"

start_display 1280x720

calendars="$XDG_DATA_HOME/Kestrova/Calendars"
mkdir -p "$calendars"
calendar() { # FILE TITLE
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:%s\r\nEND:VCALENDAR\r\n' "$2" >"$calendars/$1"
}
calendar work.ics "Работа"
calendar family.ics "Семья"
calendar p10.ics "Проект 10"
calendar p9.ics "Проект 9"
echo "not a calendar" >"$calendars/broken.ics"
family=$(realpath "$calendars/family.ics")
mkdir -p "$XDG_CONFIG_HOME/Kestrova"
cat >"$XDG_CONFIG_HOME/Kestrova/tab-host.json" <<JSON
{"calendar.hidden": {"strings": ["$family"]}, "calendar.lead": {"int": 5}}
JSON

"$TAB_HOST" calendar-menu >"$OUT/tab-host.out" 2>&1 &
PIDS+=($!)
wait_for_log '\[calendar\] календарь не читается, пропускаю: broken.ics'
host_shown() { host=$(xdotool search --onlyvisible --name 'tab-host: calendar-menu' 2>/dev/null | head -n 1) && [ -n "$host" ]; }
poll 60 host_shown || fail "no tab-host window"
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
own=$(realpath "$calendars/Кот.ics")
hidden() { settings | grep -qF "\"$own\""; }
poll 30 hidden || fail "Кот was not hidden: $(settings)"
echo "ok"
