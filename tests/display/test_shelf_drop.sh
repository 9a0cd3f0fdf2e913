# A file dragged from another application onto the tongue, then a text: the
# tongue takes both (no red rim of refusal), and "shelf.json" holds them.
# Then a picture, and the open panel shows the three as cards: a Ctrl and a
# Shift click select, a rubber band selects what it touches, a right click
# opens the card menu and its submenu; a click on the picture, for which the
# desktop has no program (xdg-open, a stub here, finds none), says so in a
# tip under its card; a file card and a text card dragged
# into another application arrive as a file URL and as plain text, and a
# card dropped back onto the panel is refused. Last, drops of another
# program whose program hangs, dies, trickles or answers a thousand files
# (and a hundred thousand), onto the panel, a note and a field, none of them
# holding the main thread; and one slow to come onto a note another program
# removes meanwhile.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
[ -n "${DRAG_PROBE:-}" ] || fail "DRAG_PROBE is not set"
[ -n "${DROP_PROBE:-}" ] || fail "DROP_PROBE is not set"

SHELF="$XDG_DATA_HOME/Kestrova/shelf.json"
# xdg-open as it answers on a desktop with no program for a file's type.
mkdir -p "$OUT/bin"
cat >"$OUT/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$1" >>"$OUT/opened.txt"
echo "xdg-open: no method available for opening '\$1'" >&2
exit 3
SH
chmod +x "$OUT/bin/xdg-open"
export PATH="$OUT/bin:$PATH"
start_display 1920x1080
blue_desktop

# The shelf's and the notes' first-time hints were read long ago: a capsule
# would lie over the spot the band starts from, or make the panel taller
# for its 8 s, whenever it came up.
start_app_tongue_out '"hint.shelf": {"bool": true}, "hint.notes": {"bool": true}'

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

# --- The cards. A picture joins the shelf, on top.
PICTURE="$HOME/Документы/кот.png"
convert -size 64x48 xc:orange "$PICTURE"
drag --file "$PICTURE"
entries() { grep -o '"kind":' "$SHELF" | wc -l; }
poll 30 eval '[ "$(entries)" -eq 3 ]' || fail "the picture is not on the shelf: $(cat "$SHELF")"

shelf_shown() { shelf=$(xdotool search --onlyvisible --name '^Полка$' 2>/dev/null | head -n 1) && [ -n "$shelf" ]; }
shelf_hidden() { ! xdotool search --onlyvisible --name '^Полка$' >/dev/null 2>&1; }
# non_black NAME GEOMETRY: how many pixels of that part of a screenshot are not black.
non_black() {
    convert "$OUT/$1.png" -crop "$2" +repage -fill white +opaque black -format "%[fx:int(mean*w*h+0.5)]" info:
}
# accent NAME GEOMETRY: how many pixels there are near the selection's outline colour.
accent() {
    convert "$OUT/$1.png" -crop "$2" +repage -fuzz 12% -fill white -opaque "#308CC6" -fill black +opaque white \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}
# The cards lie 72 x 84, 8 apart, from the panel's left padding, under the band.
card_x() { echo $((724 + 80 * $1 + 36)); }
CARD_Y=106
card_box() { echo "72x84+$((724 + 80 * $1))+64"; }
# The pointer resting on the tongue may open the panel by itself (hover)
# before the click: then the panel, not the tongue, has the pointer.
tongue_or_shelf() { shelf_shown || takes_pointer "$panel"; }
open_panel() {
    shelf_shown && return 0
    point_to 872 50
    poll 30 tongue_or_shelf || fail "the tongue does not take the pointer"
    shelf_shown || xdotool click 1
    poll 30 shelf_shown || fail "no shelf panel on screen"
    wait_for_geometry "$shelf" 710,0,500x202 "the shelf panel"
}
point_to 960 700
poll 30 shelf_hidden || fail "the panel stayed open after the drops"
open_panel
cards_drawn() {
    screenshot shelf_cards
    local k
    for k in 0 1 2; do
        [ "$(non_black shelf_cards "$(card_box $k)")" -ge 300 ] || { why="card $k is not drawn"; return 1; }
    done
    [ "$(non_black shelf_cards 200x60+980+64)" -lt 50 ] || { why="more than three cards"; return 1; }
}
poll 30 cards_drawn || fail "$why"

# A click on the picture: xdg-open finds no program for it, and a tip under
# its card says so (the session bus has no file manager either).
xdotool mousemove "$(card_x 0)" $CARD_Y click 1
poll 30 has_lines "$OUT/opened.txt" '^file://.*%D0%BA%D0%BE%D1%82\.png$' 1 ||
    fail "xdg-open was not given the picture: $(cat "$OUT/opened.txt" 2>/dev/null)"
wait_for_log '\[workspace\] не открылось: .*кот\.png — xdg-open не нашёл, чем открыть (код 3)'
tip_under_card() {
    local w
    for w in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP || continue
        [[ $(geometry "$w") =~ ^([0-9]+),([0-9]+),([0-9]+)x([0-9]+)$ ]] || continue
        local x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]} height=${BASH_REMATCH[4]}
        # Under the card (its bottom at 148), from its middle.
        [ "$y" -ge 148 ] && [ "$y" -le 160 ] && [ "$x" -ge 724 ] && [ "$x" -le 796 ] || continue
        screenshot open_nothing
        # Drawn: the tooltip's ground, not the panel's black.
        [ "$(non_black open_nothing "40x$((height - 4))+$((x + 2))+$((y + 2))")" -ge 100 ] && return 0
    done
    why="no tip under the picture's card"
    return 1
}
poll 30 tip_under_card || fail "$why"

# Ctrl on the picture, Shift on the file: all three, outlined.
xdotool mousemove "$(card_x 0)" $CARD_Y keydown ctrl click 1 keyup ctrl
xdotool mousemove "$(card_x 2)" $CARD_Y keydown shift click 1 keyup shift
selected() {
    screenshot shelf_selected
    local k
    for k in 0 1 2; do
        [ "$(accent shelf_selected "$(card_box $k)")" -ge 40 ] || { why="card $k is not outlined"; return 1; }
    done
}
poll 30 selected || fail "$why"

# A band from the hint line's right end up over the text and the file
# replaces the selection with those two.
xdotool mousemove 1150 176 mousedown 1
for x in 1100 1000 900 850; do xdotool mousemove "$x" 100; done
banded() {
    screenshot shelf_band
    [ "$(accent shelf_band "$(card_box 0)")" -lt 10 ] || { why="the picture stayed selected"; return 1; }
    [ "$(accent shelf_band "$(card_box 1)")" -ge 40 ] || { why="the text is not selected"; return 1; }
    # The band's own rim, white at a half over the black.
    [ "$(non_black shelf_band 100x4+1000+98)" -ge 80 ] || { why="no band drawn"; return 1; }
}
poll 30 banded || fail "$why"
xdotool mouseup 1

# The picture's menu, and its "Конвертировать" submenu: eleven up from the bottom.
xdotool mousemove "$(card_x 0)" $CARD_Y click 3
menu_open() {
    screenshot card_menu
    [ "$(pixel card_menu $(($(card_x 0) + 30)) $((CARD_Y + 20)))" != "000000" ]
}
poll 30 menu_open || fail "no card menu"
for _ in $(seq 11); do xdotool key Up; done
xdotool key Right
submenu_open() {
    screenshot card_submenu
    ! same card_menu.png card_submenu.png
}
poll 30 submenu_open || fail "no submenu"
# Escape closes the submenu, then the menu, and leaves the panel and its selection.
xdotool key Escape
xdotool key Escape
menu_closed() {
    screenshot menu_closed
    # Under the menu's top lay the panel's black, and its left part the desktop.
    [ "$(pixel menu_closed $(($(card_x 0) + 30)) 190)" = "000000" ] || return 1
    [ "$(pixel menu_closed $(($(card_x 0) + 30)) 300)" = "3B6EA8" ]
}
poll 30 menu_closed || fail "the menu stayed open"
shelf_shown || fail "Escape closed the panel under the menu"
[ "$(accent menu_closed "$(card_box 1)")" -ge 40 ] || fail "Escape in the menu emptied the selection"

# Space previews the selection: a frameless window of the panel's, 592
# square, centred under it (8 below the panel's 202).
previews() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [[ "$(geometry "$id")" == *,592x592 ]] && { window=$id; return 0; }
    done
    return 1
}
xdotool mousemove "$(card_x 0)" $CARD_Y key space
poll 30 previews || fail "no preview on screen"
wait_for_geometry "$window" 664,210,592x592 "the preview"
screenshot preview
xdotool key space
poll 30 eval '! previews' || fail "Space did not close the preview"
shelf_shown || fail "the preview took the panel with it"

# Ctrl clicks take the two off again, so each drag carries its own card.
xdotool mousemove "$(card_x 1)" $CARD_Y keydown ctrl click 1 keyup ctrl
xdotool mousemove "$(card_x 2)" $CARD_Y keydown ctrl click 1 keyup ctrl

"$DROP_PROBE" 1300 500 >"$OUT/drop.out" 2>&1 &
PIDS+=($!)
wait_for_line "$OUT/drop.out" '^ready'
# drag_card K X Y [probe]: a card carried in steps, a hand's nudges at the end,
# let go. With "probe", let go only once the drop probe has seen this drag come
# over it, as a hand lets go when it sees the card over the window: a release
# the source reads before the target has answered cancels the drop.
drag_card() {
    open_panel
    local seen
    seen=$(grep -c '^over$' "$OUT/drop.out" || true)
    xdotool mousemove "$(card_x "$1")" $CARD_Y mousedown 1
    local step
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $(($(card_x "$1") + ($2 - $(card_x "$1")) * step / 10)) $((CARD_Y + ($3 - CARD_Y) * step / 10))
    done
    xdotool mousemove_relative -- 2 0 mousemove_relative -- -2 0
    if [ "${4:-}" = probe ]; then
        over() {
            has_lines "$OUT/drop.out" '^over$' $((seen + 1)) && return 0
            xdotool mousemove_relative -- "$nudge" 0
            nudge=$((-nudge))
            return 1
        }
        local nudge=2
        poll 30 over || fail "the card never came over the drop probe: $(cat "$OUT/drop.out")"
    fi
    xdotool mouseup 1
}
drag_card 2 1450 600 probe
wait_for_line "$OUT/drop.out" "^file: $FILE\$" 30
# The hovering panel closes once the pointer has left it with the card.
poll 30 shelf_hidden || fail "the panel stayed open after the card left"
drag_card 1 1450 600 probe
wait_for_line "$OUT/drop.out" "^text: $TEXT\$" 30
screenshot dragged_out
poll 30 shelf_hidden || fail "the panel stayed open after the card left"

# Back onto the panel: refused, and the shelf holds its three entries still.
before=$(cat "$SHELF")
drag_card 1 1100 180
[ "$(cat "$SHELF")" = "$before" ] || fail "a card dropped on the panel changed the shelf: $(cat "$SHELF")"
[ "$(entries)" -eq 3 ] || fail "the shelf has $(entries) entries"

# --- Another program's drags made by hand over XDND, whose program hangs,
# dies at the first request, trickles or answers: each drop's data is read
# off the main thread, the program hears how the drop ended, a drop slow to
# come is said to be coming, and when nothing came a tooltip says why.
# Dropped on the open panel, onto a note and into the notes' search field; a
# thousand files leave the last fifty, the last on top, and so do a hundred
# thousand, at about the same cost.
[ -n "${XDND_SOURCE_PROBE:-}" ] || fail "XDND_SOURCE_PROBE is not set"
lines_before=$(wc -l <"$LOG")
xdnd_runs=0
# xdnd MODE X Y TYPE...: the probe's drag dropped at X Y; its lines in $xdnd_out.
xdnd() {
    xdnd_runs=$((xdnd_runs + 1))
    xdnd_out="$OUT/xdnd-$xdnd_runs.out"
    "$XDND_SOURCE_PROBE" "$@" >"$xdnd_out" 2>&1 &
    PIDS+=($!)
    wait_for_line "$xdnd_out" '^dropped'
}
open_panel
xdnd hang 960 150 text/uri-list text/plain
wait_for_line "$xdnd_out" '^finished: 0 none' 60
wait_for_log '\[drop\] Перетащенное не дошло: программа, откуда тащили, не отвечает'
screenshot drop_unanswered
xdnd die 960 150 text/uri-list text/plain
wait_for_log '\[drop\] Перетащенное не дошло: программа, откуда тащили, его не отдала'
[ "$(entries)" -eq 3 ] || fail "a drop that brought nothing changed the shelf: $(cat "$SHELF")"

# uri_of PATH: a file's URI, every byte but the unreserved ones escaped.
uri_of() {
    local LC_ALL=C path=$1 uri=file:// i c
    for ((i = 0; i < ${#path}; i++)); do
        c=${path:i:1}
        case $c in
        [A-Za-z0-9/._~-]) uri+=$c ;;
        *) printf -v c '%%%02X' "'$c" && uri+=$c ;;
        esac
    done
    echo "$uri"
}
MANY="$HOME/Много"
mkdir -p "$MANY"
(cd "$MANY" && seq 0 999 | sed 's/.*/f&.txt/' | xargs touch)
many=$(uri_of "$MANY")
for i in $(seq 0 999); do printf '%s\r\n' "$many/f$i.txt"; done >"$OUT/thousand.uris"
xdnd "answer:$OUT/thousand.uris" 960 150 text/uri-list
wait_for_line "$xdnd_out" '^finished: 1 XdndActionCopy' 60
poll 30 eval '[ "$(entries)" -eq 50 ]' || fail "the shelf holds $(entries) entries after a thousand files"
grep -qF '"name":"f999.txt","path":"'"$MANY/f999.txt"'"' <<<"$(head -c 600 "$SHELF")" ||
    fail "the last file dropped is not on top: $(head -c 600 "$SHELF")"
screenshot drop_thousand
# The tip of the drop before it, the source that died, went as this one came.
[ "$(pixel drop_thousand 1175 213)" = "3B6EA8" ] || fail "a failed drop's tip stays over the thousand files that came"
# A hundred thousand cost the main thread about what a thousand did: only
# the end of the list is read. Both measured alike: after another drop, whose
# pictures come meanwhile, with the fifty that stay there as files (a
# missing one is looked for through its folder).
# main_ticks: the processor time of the app's main thread so far, in clock ticks.
main_ticks() { awk '{print $14 + $15}' "/proc/$APP_PID/task/$APP_PID/stat"; }
# measured_drop PREFIX COUNT: COUNT files PREFIX0.txt… dropped, the last fifty
# of them made; the main thread's ticks from the drop to the save in $ticks.
measured_drop() {
    (cd "$MANY" && seq $(($2 - 50)) $(($2 - 1)) | sed "s/.*/$1&.txt/" | xargs touch)
    seq 0 $(($2 - 1)) | sed "s|.*|$many/$1&.txt\r|" >"$OUT/$1.uris"
    local before
    before=$(main_ticks)
    xdnd "answer:$OUT/$1.uris" 960 150 text/uri-list
    wait_for_line "$xdnd_out" '^finished: 1 XdndActionCopy' 60
    local last="$1$(($2 - 1)).txt"
    last_on_top() { grep -qF '"name":"'"$last"'","path":"'"$MANY/$last"'"' <<<"$(head -c 600 "$SHELF")"; }
    poll 30 last_on_top || fail "the last of $2 files is not on top: $(head -c 600 "$SHELF")"
    [ "$(entries)" -eq 50 ] || fail "the shelf holds $(entries) entries after $2 files"
    ticks=$(($(main_ticks) - before))
}
measured_drop h 1000
thousand_ticks=$ticks
measured_drop g 100000
echo "main thread: $thousand_ticks ticks for a thousand files, $ticks for a hundred thousand"
# Parsed whole, they took 12 times as long (450 ticks to 36, and a 4.8 s stall).
[ "$ticks" -le $((4 * thousand_ticks)) ] ||
    fail "a hundred thousand files cost the main thread $ticks ticks, a thousand $thousand_ticks"

# A text onto a new note: the note is asked nothing as the drag comes over it.
echo "кот на заметке" >"$OUT/note.txt"
xdotool key ctrl+grave
wait_for_geometry "$shelf" 710,0,500x272 "the panel on the notes page"
xdnd "answer:$OUT/note.txt" 1040 150 text/plain
wait_for_line "$xdnd_out" '^finished: 1 XdndActionCopy' 60
! grep '^asked before the drop' "$xdnd_out" || fail "the note asked for the drag's data before the drop"
NOTES="$XDG_DATA_HOME/Kestrova/notes.json"
poll 30 grep -qF 'кот на заметке' "$NOTES" ||
    fail "the note did not take the text: $(cat "$NOTES" 2>/dev/null)"

# A program that hands its drop over a byte a second: a tip beside the note
# says at once that the drop is coming, and stays; when the transfer's time
# runs out the tip says the program sends too slowly, not that it does not
# answer.
# field_tip NAME: a tip of the app's on screen (a line's height, away from the
# top edge) with its line written, in screenshot NAME.
field_tip() {
    local w g
    for w in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
        g=$(geometry "$w")
        [[ $g =~ ^([0-9]+),([0-9]+),([0-9]+)x([0-9]+)$ ]] || continue
        [ "${BASH_REMATCH[2]}" -gt 0 ] && [ "${BASH_REMATCH[3]}" -ge 100 ] && [ "${BASH_REMATCH[4]}" -le 40 ] || continue
        screenshot "$1"
        local shades
        shades=$(convert "$OUT/$1.png" -crop "${BASH_REMATCH[3]}x${BASH_REMATCH[4]}+${BASH_REMATCH[1]}+${BASH_REMATCH[2]}" +repage -format '%k' info:)
        [ "$shades" -gt 10 ] && return 0
    done
    why="no tip on screen"
    return 1
}
unanswered='\[drop\] Перетащенное не дошло: программа, откуда тащили, не отвечает'
unanswered_before=$(grep -c "$unanswered" "$LOG")
xdnd trickle 1040 150 text/plain
wait_for_line "$xdnd_out" '^sending' 30
wait_for_log '\[drop\] Жду, что перетащили…' 10
poll 10 field_tip drop_coming || fail "the drop's wait is not shown: $why"
! grep '^finished' "$xdnd_out" || fail "the trickle ended before its wait was shown"
wait_for_line "$xdnd_out" '^finished: 0 none' 60
wait_for_log '\[drop\] Перетащенное не дошло: программа, откуда тащили, передаёт слишком медленно'
screenshot drop_slow
[ "$(grep -c "$unanswered" "$LOG")" -eq "$unanswered_before" ] || fail "a trickle was said not to answer"
grep -qF 'кот на заметке' "$NOTES" || fail "the note lost its text to a trickle: $(cat "$NOTES")"
# A drop slow to come onto the note while another program (a sync tool's
# copy, written beside notes.json and renamed over it) removes that note:
# what was dropped lands in the note brought back as a new one, which opens,
# and the program hears the drop was taken (it was told so before, with the
# text in no note).
echo "кот пришёл" >"$OUT/late.txt"
xdnd "held:$OUT/late.txt" 1040 150 text/plain
late_probe=${PIDS[-1]}
wait_for_line "$xdnd_out" '^holding the rest' 30
printf '%s' '[{"id":"8F9619FF-8B86-D011-B42D-00C04FC964FF","text":"Оттуда","color":-1,"pinned":false,"created":700000000,"updated":700000001}]' \
    >"$XDG_DATA_HOME/Kestrova/.notes.json.sync"
mv "$XDG_DATA_HOME/Kestrova/.notes.json.sync" "$NOTES"
wait_for_log '\[notes\] notes.json изменён другой программой'
screenshot drop_note_removed
! grep '^finished' "$xdnd_out" || fail "the drop ended before the note was removed: $(cat "$xdnd_out")"
kill -USR1 "$late_probe"
wait_for_line "$xdnd_out" '^finished: 1 XdndActionCopy' 60
poll 30 grep -qF 'кот на заметке\nкот пришёл' "$NOTES" || fail "the drop is in no note: $(cat "$NOTES")"
grep -qF '"text":"Оттуда"' "$NOTES" || fail "the other program's note is gone: $(cat "$NOTES")"
screenshot drop_note_back
# And the notes' search field: a line edit.
echo "поиск" >"$OUT/search.txt"
xdnd "answer:$OUT/search.txt" 785 73 text/plain
wait_for_line "$xdnd_out" '^finished: 1 XdndActionCopy' 60
xdnd die 785 73 text/plain
wait_for_count "$LOG" '\[drop\] Перетащенное не дошло: программа, откуда тащили, его не отдала' 2 30
screenshot drop_note

# The main thread waited for none of them: a main thread that waited on the
# silent program would have stood still its whole 5 s wait for an answer, as
# a read of it once did; a busy machine alone holds this build up 2-3 s.
since_drops() { tail -n +"$((lines_before + 1))" "$LOG"; }
worst=$(since_drops | sed -n 's/.*\[lag\] подвисание главного потока \([0-9]*\) мс.*/\1/p' | sort -n | tail -n 1)
[ "${worst:-0}" -lt 5000 ] || fail "the main thread stalled ${worst} ms over the drops"
! since_drops | grep '\[lag\] главный поток стоял' || fail "the main thread stood still"
echo "ok"
