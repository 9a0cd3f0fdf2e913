# The «Комп» page in tab-host over the machine's own counters: the memory
# and processor charts fill as the seconds pass. Its eyedropper covers a
# one-colour desktop with the loupe (the blue magnified, the centre pixel
# framed, its code below); a click puts the code on the clipboard, and the
# picked colour becomes the page's first swatch. Then the real app's
# eyedropper, from its hot key over the open shelf panel, picks the desktop
# where the panel was, with and without a compositor.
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
kill "$HOST_PID"
wait_for_exit "$HOST_PID"
mv "$LOG" "$OUT/tab-host.log"

# The real app, the first pick of its run: Ctrl+Alt+C over the shelf panel
# open by hover. The panel closes for the pick, and the picture holds the
# desktop where the panel was, not the panel, however slow the window
# manager is to take the panel's frame off or the compositor to paint the
# place again: HOLD (its pid) is held still half a second meanwhile, as a
# busy machine holds it. A click there copies the desktop's blue.
shelf_shown() { shelf=$(xdotool search --onlyvisible --name '^Полка$' 2>/dev/null | head -n 1) && [ -n "$shelf" ]; }
# The panel's place in screenshot NAME, the tongue above it and the loupe's
# glass right of and below the pointer left out: how many pixels are the blue.
panel_place() { echo $(($(count "$1" "#3B6EA8" 140x190+712+6) + $(count "$1" "#3B6EA8" 280x60+860+130))); }
whole_place=$((140 * 190 + 280 * 60))
panel_drawn() {
    screenshot "${name}_open"
    [ "$(panel_place "${name}_open")" -lt 100 ] || { why="$name: the shelf panel is not drawn where it hangs"; return 1; }
}
# The loupe's glass (24 points right of and below the pointer at 1140,140)
# magnifies the blue it picked there, and the picture round it is the desktop.
desktop_in_place() {
    screenshot "$1"
    [ "$(pixel "$1" $((1140 + 24 + 5)) $((140 + 24 + 5)))" = "3B6EA8" ] ||
        { why="$1: the loupe magnifies $(pixel "$1" 1169 169), not the desktop's blue"; return 1; }
    [ "$(panel_place "$1")" -eq "$whole_place" ] ||
        { why="$1: the picture holds the panel where it was, $(panel_place "$1") of $whole_place pixels blue"; return 1; }
}
pick_over_panel() {
    local name=$1 hold=$2
    start_app
    wait_for_log '\[start\] === Kestrova '
    find_panel
    wait_for_log '\[tongue\] прячется'
    wait_for_geometry "$panel" 860,0,200x24 "$name: the tucked tongue"
    bring_tongue_out
    point_to 880 40
    xdotool click 5
    wait_for_log '\[shelf\] open hover'
    poll 30 shelf_shown || fail "$name: no shelf panel"
    wait_for_geometry "$shelf" 710,0,500x202 "$name: the shelf panel"
    point_to 1140 140
    poll 10 panel_drawn || fail "$why"
    kill -STOP "$hold"
    xdotool key ctrl+alt+c
    sleep 0.5 # held still
    kill -CONT "$hold"
    wait_for_log 'пипетка на экране'
    grep -q '\[shelf\] close' "$LOG" || fail "$name: the panel did not close for the pick"
    poll 10 desktop_in_place "${name}_pick" || fail "$why"
    xdotool click 1
    poll 30 copied || fail "$name: the clipboard holds '$(xclip -selection clipboard -o 2>&1)', not #3B6EA8"
    kill "$APP_PID"
    wait_for_exit "$APP_PID"
    mv "$LOG" "$OUT/$name.log"
}
start_display
blue_desktop
pick_over_panel framed "$WM_PID"
start_display
blue_desktop
start_compositor
pick_over_panel composited "$COMPOSITOR_PID"
echo "ok"
