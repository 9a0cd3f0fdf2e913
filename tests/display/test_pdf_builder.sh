# The PDF builder on a three-page PDF (red, green, blue) and a purple photo:
# the grid shows four pages; dragging the third over the first puts it in
# front while the pointer passes; the photo is turned; Return builds, and the
# PDF's pages come out in that order, the photo's turned.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
[ -n "${PDF_BUILDER_PROBE:-}" ] || fail "PDF_BUILDER_PROBE is not set"
[ -n "${SHELF_JOBS:-}" ] || fail "SHELF_JOBS is not set"

start_display 1280x800
probe_out="$OUT/probe.out"
"$PDF_BUILDER_PROBE" "$SHELF_JOBS" "$HOME/Документы" >"$probe_out" 2>"$OUT/probe.err" &
PIDS+=($!)
wait_for_line "$probe_out" '^ready' 120
wait_for_line "$probe_out" '^order: red/0 green/0 blue/0 purple/0$' 30
screenshot grid

# cell N: the centre of the Nth cell's picture on the screen, as $x $y.
cell() { read -r _ _ x y < <(grep "^cell $1 " "$probe_out" | tail -n 1); }
turn_button() { read -r _ _ x y < <(grep "^turn $1 " "$probe_out" | tail -n 1); }

# A hand drags the third page over the first, in steps.
cell 3; from_x=$x from_y=$y
cell 1; to_x=$x to_y=$y
xdotool mousemove "$from_x" "$from_y" mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((from_x + (to_x - from_x) * step / 10)) $((from_y + (to_y - from_y) * step / 10 + step % 2))
done
moved() {
    xdotool mousemove_relative -- "$nudge" 0
    nudge=$((-nudge))
    grep -q '^order: blue/0 red/0 green/0 purple/0$' "$probe_out"
}
nudge=2
poll 30 moved || fail "the page did not move: $(grep '^order' "$probe_out" | tail -n 1)"
screenshot dragging
xdotool mouseup 1

turn_button 4
xdotool mousemove "$x" "$y" click 1
wait_for_line "$probe_out" '^order: blue/0 red/0 green/0 purple/90$' 30
screenshot turned

window=$(xdotool search --onlyvisible --name '^Собрать PDF$' | head -n 1)
[ -n "$window" ] || fail "no builder window"
xdotool windowactivate --sync "$window" key Return
wait_for_line "$probe_out" '^built: ' 120
built=$(sed -n 's/^built: //p' "$probe_out" | tail -n 1)
[ "$(basename "$built")" = "Отчёт.pdf" ] || [ "$(basename "$built")" = "Документ.pdf" ] || fail "built $built"
closed() { ! xdotool search --onlyvisible --name '^Собрать PDF$' >/dev/null 2>&1; }
poll 30 closed || fail "the builder stayed open after building"

pdftoppm -r 18 -png "$built" "$OUT/page"
pages=("$OUT"/page-*.png)
[ "${#pages[@]}" -eq 4 ] || fail "${#pages[@]} pages"
# page_is N R G B: the page's middle is that colour, within what the
# picture's compression in the PDF may change.
page_is() {
    local got
    got=$(convert "$OUT/page-$1.png" -gravity center -crop 1x1+0+0 -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)
    read -r r g b <<<"$got"
    local d=$(((r - $2) * (r - $2) + (g - $3) * (g - $3) + (b - $4) * (b - $4)))
    [ "$d" -le 64 ] || fail "page $1 is $got"
}
page_is 1 0 0 255
page_is 2 255 0 0
page_is 3 0 255 0
page_is 4 128 0 128
# The photo, 300 × 200, turned a quarter: it stands upright.
read -r w h <<<"$(identify -format '%w %h' "$OUT/page-4.png")"
[ "$h" -gt "$w" ] || fail "the turned photo is $w × $h"
montage "$OUT"/page-*.png -tile 4x1 -geometry +4+4 -background gray "$OUT/pages.png"
echo "PASS"
