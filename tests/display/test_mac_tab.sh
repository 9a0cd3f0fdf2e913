# The «Комп» page in tab-host over the machine's own counters: the memory
# and processor charts fill as the seconds pass. Its eyedropper covers a
# one-colour desktop with the loupe (the blue magnified, the centre pixel
# framed, its code below); a click puts the code on the clipboard, and the
# picked colour becomes the page's first swatch.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
[ -x "${TAB_HOST:-}" ] || fail "TAB_HOST does not name tab-host"

start_display
blue_desktop

start_tab_host mac 500x154
at() { echo $((PX + $1)) $((PY + $2)); }
# near NAME COLOUR X Y W H: how many pixels of a part of a shot lie near a colour.
near() {
    convert "$OUT/$1.png" -crop "$5x$6+$3+$4" +repage -fuzz 12% -fill white -opaque "#$2" -fill black +opaque white \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}

# The tiles: processor top left, memory top right of the column that starts
# 162 points into the page; each tile 152 × 60 points here.
charts() {
    host_shot charts
    local top=$((14 + 20)) left=$((14 + 162)) right=$((14 + 320))
    # The processor's line may run along the top edge on a busy machine: its orange fill tells it too.
    [ "$(near charts FF9F0A $left $top 140 40)" -gt 20 ] || [ "$(near charts 5F4723 $left $top 140 40)" -gt 50 ] ||
        { why="no processor chart"; return 1; }
    [ "$(near charts BF5AF2 $right $top 140 40)" -gt 20 ] || { why="no memory chart"; return 1; }
}
poll 60 charts || fail "$why"

# The eyedropper, then the loupe over the desktop's blue. The screen just
# before, as its picture must hold it.
screenshot before
xdotool mousemove $(at 50 14) click 1
wait_for_log '\[color\] пипетка на экране, экранов: 1'
point_to 1500 800
loupe() {
    screenshot loupe
    # The glass starts 24 points right of and below the pointer: 11 pixels of 10 points.
    local gx=$((1500 + 24)) gy=$((800 + 24))
    [ "$(pixel loupe $((gx + 5)) $((gy + 5)))" = "3B6EA8" ] || { why="no magnified blue: $(pixel loupe $((gx + 5)) $((gy + 5)))"; return 1; }
    [ "$(pixel loupe $((gx + 50)) $((gy + 50)))" = "FFFFFF" ] || { why="the centre pixel is not framed"; return 1; }
    # The code line under the glass: dark, with white letters.
    [ "$(near loupe 000000 $gx $((gy + 110)) 110 18)" -gt 500 ] || { why="no code line under the glass"; return 1; }
    [ "$(near loupe FFFFFF $gx $((gy + 110)) 110 18)" -gt 10 ] || { why="no code under the glass"; return 1; }
    # The loupe shown at once beside the eyedropper, before the screen's
    # picture came, is gone: its code line showed no more than the screen.
    read -r bx by < <(at $((50 + 24 + 50)) $((14 + 24 + 119)))
    [ "$(pixel loupe "$bx" "$by")" = "$(pixel before "$bx" "$by")" ] || { why="the first loupe stays by the eyedropper"; return 1; }
}
poll 30 loupe || fail "$why"

# The picture is the screen as it was, pixel for pixel (taken off the main
# thread, in the screen's own format): over the format menu's «HEX», the
# loupe's cells round the centre are the pixels round the pointer, letters'
# and background's alike.
as_before() {
    screenshot "$1"
    local dx dy cell was seen=()
    for dy in -2 0 2; do
        for dx in -2 0 2; do
            cell=$(pixel "$1" $((hx + 24 + (5 + dx) * 10 + 5)) $((hy + 24 + (5 + dy) * 10 + 5)))
            was=$(pixel before $((hx + dx)) $((hy + dy)))
            [ "$cell" = "$was" ] || { why="$1: the loupe's cell $dx,$dy is $cell, the screen had $was"; return 1; }
            seen+=("$was")
        done
    done
    [ "$(printf '%s\n' "${seen[@]}" | sort -u | wc -l)" -ge 3 ] || fail "$1: too few colours round $hx,$hy to tell a picture from another"
}
read -r hx hy < <(at 138 14)
point_to "$hx" "$hy"
poll 30 as_before loupe_hint || fail "$why"
point_to 1500 800

xdotool click 1
copied() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "#3B6EA8" ]; }
poll 30 copied || fail "the clipboard holds '$(xclip -selection clipboard -o 2>&1)', not #3B6EA8"
wait_for_log '\[color\] скопирован #3B6EA8'

# The first swatch, at the page's left under the eyedropper's row.
swatch() {
    host_shot swatch
    [ "$(pixel swatch $((14 + 10)) $((14 + 34 + 10)))" = "3B6EA8" ] || { why="no blue swatch: $(pixel swatch 24 58)"; return 1; }
}
poll 30 swatch || fail "$why"

# A server that shares no memory with the app (one elsewhere on the network):
# the pixels come in the replies, and the picture is the same.
kill "$HOST_PID"
wait_for_exit "$HOST_PID"
start_display 1920x1080 -extension MIT-SHM
blue_desktop
start_tab_host mac 500x154
poll 60 charts || fail "without shared memory: $why"
screenshot before
shown=$(grep -c 'пипетка на экране' "$LOG")
read -r hx hy < <(at 138 14)
xdotool mousemove $(at 50 14) click 1
poll 60 eval '[ "$(grep -c "пипетка на экране" "$LOG")" -gt "$shown" ]' || fail "no loupe without shared memory"
point_to "$hx" "$hy"
poll 30 as_before loupe_unshared || fail "$why"
xdotool key Escape
echo "ok"
