# On a morning the cat greets the user five seconds after it starts: a happy
# bubble hangs under the tongue over the cat, its Russian line drawn in the
# bubble's font. The X server's idle count, which tells the cat the user has
# gone, grows while nobody touches anything and starts again at a move.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
PROBE=${INPUT_IDLE_PROBE:?the input idle probe program}

start_display 1920x1080
convert -size 1920x1080 "xc:#3b6ea8" "$OUT/desktop.png"
display -window root "$OUT/desktop.png" || true

xdotool mousemove 100 500
moved=$("$PROBE")
sleep 1.5
still=$("$PROBE")
awk -v a="$moved" -v b="$still" 'BEGIN { exit !(a < 1 && b >= 1.4 && b > a) }' ||
    fail "idle time after a move $moved s, 1.5 s later $still s"

# A zone where it is eight in the morning now, so the greeting is due.
hour=$(date -u +%-H)
shift_hours=$((8 - hour))
[ "$shift_hours" -lt -12 ] && shift_hours=$((shift_hours + 24))
if [ "$shift_hours" -ge 0 ]; then export TZ="Etc/GMT-$shift_hours"; else export TZ="Etc/GMT+$((-shift_hours))"; fi

mkdir -p "$XDG_CONFIG_HOME/Kestrova"
cat >"$XDG_CONFIG_HOME/Kestrova/defaults.json" <<'JSON'
{
    "tongueMode": {"string": "always"},
    "setting.catName": {"string": "Барсик"}
}
JSON

start_app
wait_for_log '\[start\] === Kestrova '
wait_for_log '\[speech\] «' 20
line=$(grep -o '\[speech\] «.*»' "$LOG" | head -n 1)
echo "said: $line"
case "$line" in
*"«доброе утро»"* | *"«утро. где завтрак?»"* | *"«проснулся наконец»"* | *"«доброе утро, это Барсик»"*) ;;
*) fail "not a morning line: $line" ;;
esac

# The bubble: 50 points high (the happy style), its top 2 points above the
# tongue's bottom edge at 62, beside the notch panel of 200 × 62 at 860, 0.
bubble=""
for _ in $(seq 50); do
    for window in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
        info=$(xwininfo -id "$window")
        if [ "$(awk '/Height:/ {print $2}' <<<"$info")" = 50 ]; then
            bubble=$window
            break 2
        fi
    done
    sleep 0.1
done
[ -n "$bubble" ] || fail "no bubble window 50 points high"
info=$(xwininfo -id "$bubble")
bx=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
by=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
bw=$(awk '/Width:/ {print $2}' <<<"$info")
echo "bubble at $bx,$by ${bw}x50"
[ "$by" = 60 ] || fail "the bubble's top is at $by, expected 60"
[ "$bw" -ge 70 ] && [ "$bw" -le 340 ] || fail "the bubble is $bw wide"
# Over the cat: the cat sits somewhere on the 200-point tongue.
centre=$((bx + bw / 2))
[ "$centre" -ge 860 ] && [ "$centre" -le 1060 ] || fail "the bubble's middle $centre is not over the tongue"
[ "$(xdotool getactivewindow 2>/dev/null || echo none)" != "$bubble" ] || fail "the bubble took the focus"

sleep 0.3 # the fade-in
screenshot speech_bubble
convert "$OUT/speech_bubble.png" -crop "$((bw + 40))x120+$((bx - 20))+0" +repage -filter point -resize 300% \
    "$OUT/speech_bubble_3x.png"
pixel() { convert "$OUT/speech_bubble.png" -format "%[hex:p{$1,$2}]" info:; }
# The white body left of the text, and the tongue over the bubble's top edge.
[ "$(pixel $((bx + 10)) $((by + 28)))" = "FFFFFF" ] || fail "no white body: $(pixel $((bx + 10)) $((by + 28)))"
[ "$(pixel $centre 61)" = "000000" ] || fail "the tongue is not over the bubble's top edge"
# The line is drawn: dark text pixels in the body.
text=$(convert "$OUT/speech_bubble.png" -crop "$((bw - 40))x20+$((bx + 20))+$((by + 18))" +repage \
    -colorspace gray -threshold 50% -negate -format "%[fx:int(mean*w*h+0.5)]" info:)
[ "$text" -ge 40 ] || fail "only $text dark pixels where the line should be"

# The bubble goes after three seconds (and a fade).
for _ in $(seq 60); do
    xdotool search --onlyvisible --classname kestrova 2>/dev/null | grep -qx "$bubble" || break
    sleep 0.1
done
! xdotool search --onlyvisible --classname kestrova 2>/dev/null | grep -qx "$bubble" || fail "the bubble stayed"
echo "ok"
