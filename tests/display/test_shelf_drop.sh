# A file dragged from another application onto the tongue, then a text: the
# tongue takes both (no red rim of refusal), and "shelf.json" holds them.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
[ -n "${DRAG_PROBE:-}" ] || fail "DRAG_PROBE is not set"

SHELF="$XDG_DATA_HOME/Kestrova/shelf.json"
start_display 1920x1080
blue_desktop

start_app_tongue_out

mkdir -p "$HOME/Документы"
FILE="$HOME/Документы/отчёт за май.txt"
echo "отчёт" >"$FILE"
TEXT="купить корм"

# drag WHAT VALUE: the probe's window is pressed, the pointer carried to the
# tongue in steps as a hand would, and released there.
drag() {
    local out="$OUT/probe-$1.out"
    "$DRAG_PROBE" "$1" "$2" >"$out" 2>&1 &
    PIDS+=($!)
    wait_for_line "$out" '^ready'
    local probe
    probe_shown() { probe=$(xdotool search --onlyvisible --name '^drag probe$' 2>/dev/null | head -n 1) && [ -n "$probe" ]; }
    poll 30 probe_shown || fail "no drag probe on screen"
    xdotool mousemove 180 460 mousedown 1
    local x y
    for step in 1 2 3 4 5 6 7 8 9 10; do
        x=$((180 + (960 - 180) * step / 10))
        y=$((460 + (40 - 460) * step / 10))
        xdotool mousemove "$x" "$y"
    done
    wait_for_line "$out" '^dragging'
    # The tongue lets the pointer through until it sees the pointer over it;
    # a hand keeps moving meanwhile, and the drag then finds the tongue.
    taken() {
        xdotool mousemove_relative -- "$nudge" 0
        nudge=$((-nudge))
        grep -q '^target: copy' "$out"
    }
    local nudge=2
    poll 30 taken || fail "the tongue did not take the drag: $(cat "$out")"
    # And shows no refusal.
    rimless() {
        screenshot "over-tongue-$1"
        local red
        red=$(convert "$OUT/over-tongue-$1.png" -crop 200x62+860+0 -fill black +opaque "#E04040" -fill white -opaque "#E04040" -format "%[fx:int(mean*w*h+0.5)]" info:)
        [ "$red" -eq 0 ] || { why="a red rim of $red pixels over the tongue"; return 1; }
    }
    poll 10 rimless "${1#--}" || fail "$why"
    xdotool mouseup 1
    wait_for_line "$out" '^dropped: copy' 30
}

drag --file "$FILE"
drag --text "  $TEXT "

# The text on top, the file below it, each with what it needs.
holds() {
    [ -f "$SHELF" ] || { why="no shelf.json"; return 1; }
    local json kinds
    json=$(cat "$SHELF")
    why="shelf.json: $json"
    kinds=$(grep -o '"kind":"[a-z]*"' <<<"$json" | tr '\n' ' ')
    [ "$kinds" = '"kind":"text" "kind":"file" ' ] || return 1
    grep -qF '"name":"","text":"'"$TEXT"'"' <<<"$json" || return 1
    grep -qF '"name":"'"$(basename "$FILE")"'","path":"'"$FILE"'"' <<<"$json" || return 1
    grep -q '"bookmark":"[A-Za-z0-9+/=]*"' <<<"$json"
}
poll 30 holds || fail "$why"
grep -q 'бросок не принят' "$LOG" && fail "a drop was refused"
screenshot after-drops
echo "ok"
