# On a morning the cat greets the user five seconds after it starts: a happy
# bubble hangs under the tongue over the cat, its Russian line drawn in the
# bubble's font. The X server's idle count, which tells the cat the user has
# gone, grows while nobody touches anything and starts again at a move.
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
echo "ok"
