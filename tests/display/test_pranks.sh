# The cat's pranks on a real desktop. A pointer resting just under the notch
# is swatted: it jumps 70 pixels sideways, away from the cat, and 35 down, as
# a real movement, and the cat gloats in a bubble. Then, with a card on the
# shelf, the cat knocks it off and asks; "Верни!" puts it back, where the
# shelf file keeps it. The cat, its speech, sounds and shelf live in a probe
# program with the real pointer, where the next prank is due on command.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
PROBE=${PRANK_PROBE:?the prank probe program}

start_display 1920x1080
blue_desktop
mkdir -p "$XDG_CONFIG_HOME/Kestrova"
cat >"$XDG_CONFIG_HOME/Kestrova/defaults.json" <<'JSON'
{
    "setting.prank": {"bool": true},
    "tongueMode": {"string": "always"}
}
JSON

mkfifo "$OUT/probe.in"
"$PROBE" <"$OUT/probe.in" >"$OUT/probe.out" 2>"$OUT/probe.err" &
PROBE_PID=$!
PIDS+=($PROBE_PID)
exec 5>"$OUT/probe.in"
wait_for_log '\[prank\] проба готова'
# The notch panel: the probe's window hanging at the top centre.
notch_panel() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$PROBE_PID" 2>/dev/null); do
        [ "$(geometry "$window")" = 860,0,200x62 ] && { panel=$window; return 0; }
    done
    return 1
}
poll 30 notch_panel || fail "no notch panel of 200 x 62 at the top centre"

# ask COMMAND: the probe's answer to COMMAND, the lines before its "end".
ask() {
    local n=$(($(grep -c '^end$' "$OUT/probe.out") + 1))
    echo "$1" >&5
    wait_for_count "$OUT/probe.out" '^end$' "$n"
    awk -v n="$n" '/^end$/{block++; next} block == n-1 {print}' "$OUT/probe.out"
}
# The bubble: a shown window of the probe other than the notch panel, in $bubble.
bubble_shown() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$PROBE_PID" 2>/dev/null); do
        [ "$window" = "$panel" ] && continue
        bubble=$window
        return 0
    done
    return 1
}
pointer_at() { [ "$(xdotool getmouselocation | cut -d' ' -f1-2)" = "x:$1 y:$2" ]; }

# 1. The swat. The pointer rests 90 below the panel's bottom edge at x 1100,
# right of anything on the 200-pixel tongue, for longer than 1.5 s.
point_to 1100 152
sleep 1.6
echo due >&5
wait_for_log '\[prank\] отбил курсор' 30
poll 10 pointer_at 1170 187 || fail "the pointer is at $(xdotool getmouselocation), expected x:1170 y:187"
wait_for_log '\[speech\] «' 10
line=$(grep -o '\[speech\] «.*»' "$LOG" | tail -n 1)
echo "after the swat: $line"
grep -qE '«(хе|моё!|тыдыщ)»' <<<"$line" || fail "not a swat line: $line"
poll 10 bubble_shown || fail "no bubble after the swat"
# The swat's line in the bubble, caught within its 3 s: light letters in the
# bubble (its body shows black without a compositor). Only the top of the
# screen is taken, which is quick.
top_shot() { import -window root -crop 520x260+700+0 +repage "$OUT/$1.png"; }
line_drawn() {
    top_shot swat
    local x y w h light
    IFS=',x' read -r x y w h <<<"$(geometry "$bubble")"
    light=$(convert "$OUT/swat.png" -crop "${w}x${h}+$((x - 700))+$y" +repage -colorspace gray -threshold 70% \
        -format "%[fx:int(mean*w*h+0.5)]" info:)
    [ "$light" -ge 30 ] || { why="only $light light pixels in the bubble at $x,$y ${w}x$h"; return 1; }
}
poll 3 line_drawn || fail "$why"
convert "$OUT/swat.png" -filter point -resize 200% "$OUT/swat_2x.png"

# 2. The knock. The pointer leaves the notch, a card goes onto the shelf and
# the next prank is due: the card is the only one that can play.
point_to 400 700
echo "card Купить корм и хлеб" >&5
[ "$(ask shelf)" = "card Купить корм и хлеб" ] || fail "the card is not on the shelf: $(ask shelf)"
echo due >&5
wait_for_log '\[prank\] сбросил с полки: •••' 30
wait_for_log '\[speech\] предложение «Уронил «Купить корм и хлеб»»' 10
[ -z "$(ask shelf)" ] || fail "the knocked card is still on the shelf"
grep -q 'Купить корм и хлеб' "$XDG_DATA_HOME/Kestrova/shelf.json" || fail "shelf.json lost the knocked card"
buttons=""
offer_buttons() { buttons=$(ask buttons); [ "$(wc -l <<<"$buttons")" = 2 ]; }
poll 10 offer_buttons || fail "the offer shows no two buttons: $buttons"
read -r _ bx by bw bh < <(head -n 1 <<<"$buttons")
echo "«Верни!» at $bx,$by ${bw}x$bh"
top_shot offer
convert "$OUT/offer.png" -filter point -resize 200% "$OUT/offer_2x.png"
[ "$(pixel offer $((bx - 700 + 3)) $((by + bh / 2)))" != "3B6EA8" ] || fail "no button drawn at $bx,$by"

point_to $((bx + bw / 2)) $((by + bh / 2))
xdotool click 1
wait_for_log '\[speech\] «ладно, ладно…»' 10
[ "$(ask shelf)" = "card Купить корм и хлеб" ] || fail "the card did not come back: $(ask shelf)"
grep -q 'Купить корм и хлеб' "$XDG_DATA_HOME/Kestrova/shelf.json" || fail "shelf.json lost the card"
top_shot put_back
echo "ok"
