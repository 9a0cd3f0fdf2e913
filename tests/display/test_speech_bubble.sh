# On a morning the cat greets the user five seconds after it starts: a happy
# bubble hangs under the tongue over the cat, its Russian line drawn in the
# bubble's font. The X server's idle count, which tells the cat the user has
# gone, grows while nobody touches anything and starts again at a move.
# Then, in the default automatic mode with the tongue tucked away, what the
# user must see still reaches them: a meeting in a calendar file warns with
# its offer, and a colour picked with the eyedropper (Ctrl+Alt+C) is
# acknowledged, the loupe neither hiding the tongue nor refused the keyboard.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
PROBE=${INPUT_IDLE_PROBE:?the input idle probe program}

start_display 1920x1080
blue_desktop

# The idle count, held to this script's own clock, so that however long the
# probe takes to start: after 1.5 s of quiet it is at least the time since the
# move ended and at most the time since it began; right after the next move
# it is at most the time since that move began, far below the quiet before.
quiet_from=$EPOCHREALTIME
xdotool mousemove 100 500
quiet_since=$EPOCHREALTIME
sleep 1.5
quiet_to=$EPOCHREALTIME
still=$("$PROBE")
moved_from=$EPOCHREALTIME
xdotool mousemove 200 500
moved=$("$PROBE")
moved_to=$EPOCHREALTIME
awk -v still="$still" -v moved="$moved" -v qf="$quiet_from" -v qs="$quiet_since" -v qt="$quiet_to" \
    -v mf="$moved_from" -v mt="$moved_to" \
    'BEGIN { e = 0.05; exit !(still >= qt - qs - e && still <= mf - qf + e && moved <= mt - mf + e) }' ||
    fail "idle time $still s after $quiet_to - $quiet_since s of quiet, $moved s within $moved_to - $moved_from s of a move"

# Eight in the morning, so the greeting is due.
at_hour 8

mkdir -p "$XDG_CONFIG_HOME/Kestrova"
cat >"$XDG_CONFIG_HOME/Kestrova/defaults.json" <<'JSON'
{
    "tongueMode": {"string": "always"},
    "setting.catName": {"string": "Барсик"}
}
JSON

start_app
wait_for_log '\[start\] === Kestrova '
wait_for_log '\[speech\] «'
line=$(grep -o '\[speech\] «.*»' "$LOG" | head -n 1)
echo "said: $line"
case "$line" in
*"«доброе утро»"* | *"«утро. где завтрак?»"* | *"«проснулся наконец»"* | *"«доброе утро, это Барсик»"*) ;;
*) fail "not a morning line: $line" ;;
esac

# The bubble: 50 points high (the happy style), its top 2 points above the
# tongue's bottom edge at 62, beside the notch panel of 200 × 62 at 860, 0.
bubble=""
bubble_shown() {
    local window
    for window in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
        if [[ "$(geometry "$window")" == *x50 ]]; then
            bubble=$window
            return 0
        fi
    done
    return 1
}
poll 30 bubble_shown || fail "no bubble window 50 points high"
IFS=',x' read -r bx by bw _ <<<"$(geometry "$bubble")"
echo "bubble at $bx,$by ${bw}x50"
[ "$by" = 60 ] || fail "the bubble's top is at $by, expected 60"
[ "$bw" -ge 70 ] && [ "$bw" -le 340 ] || fail "the bubble is $bw wide"
# Over the cat: the cat sits somewhere on the 200-point tongue.
centre=$((bx + bw / 2))
[ "$centre" -ge 860 ] && [ "$centre" -le 1060 ] || fail "the bubble's middle $centre is not over the tongue"
[ "$(xdotool getactivewindow 2>/dev/null || echo none)" != "$bubble" ] || fail "the bubble took the focus"

# Once faded in: the white body left of the text, the tongue over the
# bubble's top edge, and the line drawn (dark text pixels in the body).
faded_in() {
    screenshot speech_bubble
    local body text
    body=$(pixel speech_bubble $((bx + 10)) $((by + 28)))
    [ "$body" = "FFFFFF" ] || { why="no white body: $body"; return 1; }
    [ "$(pixel speech_bubble $centre 61)" = "000000" ] || { why="the tongue is not over the bubble's top edge"; return 1; }
    text=$(convert "$OUT/speech_bubble.png" -crop "$((bw - 40))x20+$((bx + 20))+$((by + 18))" +repage \
        -colorspace gray -threshold 50% -negate -format "%[fx:int(mean*w*h+0.5)]" info:)
    [ "$text" -ge 40 ] || { why="only $text dark pixels where the line should be"; return 1; }
}
poll 10 faded_in || fail "$why"
convert "$OUT/speech_bubble.png" -crop "$((bw + 40))x120+$((bx - 20))+0" +repage -filter point -resize 300% \
    "$OUT/speech_bubble_3x.png"

# The bubble goes after three seconds (and a fade).
bubble_gone() { ! xdotool search --onlyvisible --classname kestrova 2>/dev/null | grep -qx "$bubble"; }
poll 20 bubble_gone || fail "the bubble stayed"

# The default automatic mode, a returning user in the afternoon, a fresh log.
kill "$APP_PID"
wait_for_exit "$APP_PID"
mv "$LOG" "$OUT/morning.log"
rm "$(defaults_file)"
at_hour 15
# A call with a link 10 min 25 s ahead: warned of 10 minutes ahead, so 25 s
# after now, well after the tongue has tucked itself away.
calendars="$XDG_DATA_HOME/Kestrova/Calendars"
mkdir -p "$calendars"
stamp() { date -u -d "@$(($(date +%s) + $1))" +%Y%m%dT%H%M%SZ; }
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:Работа\r\nBEGIN:VEVENT\r\nUID:standup\r\nDTSTART:%s\r\nDTEND:%s\r\nSUMMARY:Планёрка\r\nLOCATION:https://meet.google.com/abc-defg-hij\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$(stamp 625)" "$(stamp 2425)" >"$calendars/work.ics"
start_app
wait_for_log '\[start\] === Kestrova '
find_panel
wait_for_log '\[tongue\] прячется'
wait_for_log '\[speech\] предложение «через 10 мин: Планёрка»' 90
# The warning came while the tongue was tucked: it brought the tongue out first.
tongue_before=$(sed -n '/\[speech\] предложение/q;/\[tongue\]/p' "$LOG" | tail -n 2)
[[ $tongue_before == *прячется*выезжает* ]] || fail "the tongue was not tucked when the warning came: $tongue_before"
# The offer: 72 points high, the title and its two buttons.
poll 20 bubble_drawn meeting 72 || fail "$why"
[ "$(geometry "$panel")" = 860,0,200x62 ] || fail "the tongue is not out over the offer: $(geometry "$panel")"

# The eyedropper from its hot key while the tongue is tucked again; the
# pointer is put (not moved) on the desktop's blue, so the tongue stays in.
wait_for_count "$LOG" '\[tongue\] прячется' 2 60
xdotool mousemove 300 700
xdotool key ctrl+alt+c
wait_for_log '\[color\] пипетка на экране'
screenshot loupe
# Past the full-screen watcher's second look at 1.5 s, it has not hidden the tongue.
poll 2 false || true
grep -q '\[system\] полный экран' "$LOG" && fail "the loupe was taken for a full-screen program"
xdotool click 1
copied() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "#3B6EA8" ]; }
poll 30 copied || fail "the clipboard holds '$(xclip -selection clipboard -o 2>&1)', not #3B6EA8"
wait_for_log '\[speech\] «#3B6EA8 — в буфере»'
poll 20 bubble_drawn picked 50 || fail "$why"
grep -q 'клавиатура занята' "$LOG" && fail "the loupe did not get the keyboard: $(grep 'пипетка' "$LOG")"
echo "ok"
