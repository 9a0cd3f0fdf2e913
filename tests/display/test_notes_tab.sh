# The notes page in tab-host: a note typed in Russian, pinned, coloured, a
# second note, a search that finds only the first, and the first saved as
# Markdown into Documents/Кот, which then opens (xdg-open here is a stub that
# writes down what it was given). Then the app itself with a note of 10 MB
# in one word: its notes page opens at once, a part of the note (its end) in
# the editor and a line saying which; Ctrl+A and a letter replace the whole
# note, Ctrl+Z brings it back; the app answers, quits on SIGTERM and the note
# stays whole. Last, a sync program replaces the notes file while the app
# runs: the other machine's notes come in and nothing typed here is lost.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
[ -x "${TAB_HOST:-}" ] || fail "TAB_HOST does not name tab-host"

start_display 1280x720
# A Russian layout: xdotool then types Cyrillic with the keys that carry it,
# instead of remapping a spare key for every letter while the app reads.
setxkbmap -layout ru

mkdir -p "$OUT/bin"
cat >"$OUT/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$1" >>"$OUT/opened.txt"
SH
chmod +x "$OUT/bin/xdg-open"
export PATH="$OUT/bin:$PATH"
NOTES="$XDG_DATA_HOME/Kestrova/tab-host-notes.json"

start_tab_host notes 500x224
# click_at X Y: a click on a point of the page.
click_at() { xdotool mousemove $((PX + $1)) $((PY + $2)) click 1; }
# saved TEXT: the notes file holds TEXT (it is written 0.8 s after a change).
saved() { grep -qF -- "$1" "$NOTES" 2>/dev/null || { why="notes.json lacks $1: $(cat "$NOTES" 2>/dev/null)"; return 1; }; }
xdotool windowactivate --sync "$host"

# No notes: "Пока пусто" and the empty state with its dashed frame and button.
empty_shown() {
    host_shot empty
    [ "$(pixel empty 330 112)" != "1C1C1E" ] || { why="no new-note button in the empty state"; return 1; }
}
poll 30 empty_shown || fail "$why"

# "+" opens a new note with the editor focused; Shift+Return makes a new line.
click_at 139 11
xdotool type --delay 40 "Купить молоко"
xdotool key shift+Return
xdotool type --delay 40 "и хлеб"
poll 30 saved '"text":"Купить молоко\nи хлеб"' || fail "$why"

# Pinned from the bar, then the blue dot (the fifth).
click_at 380 186
poll 30 saved '"pinned":true' || fail "$why"
click_at 225 186
poll 30 saved '"color":4' || fail "$why"
typed() {
    host_shot typed
    # The row's colour bar in the palette's blue; the editor tinted with it.
    [ "$(pixel typed 19 $((14 + 44)))" = "0A84FF" ] || { why="the row's bar is $(pixel typed 19 58)"; return 1; }
}
poll 30 typed || fail "$why"

# A second note, then a search that finds only the first.
click_at 139 11
xdotool type --delay 40 "Позвонить маме"
poll 30 saved '"text":"Позвонить маме"' || fail "$why"
click_at 60 11
xdotool type --delay 40 "МОЛОКО"
searched() {
    host_shot searched
    # One row left: the second row's place shows the page's ground.
    [ "$(pixel searched 19 $((14 + 44)))" = "0A84FF" ] || { why="the found row is missing"; return 1; }
    [ "$(pixel searched 80 $((14 + 79)))" = "1C1C1E" ] || { why="a second row shows"; return 1; }
}
poll 30 searched || fail "$why"

# The found note opened and saved into Documents/Кот; xdg-open gets the file.
click_at 75 44
click_at 434 186
poll 30 has_lines "$OUT/opened.txt" "^file://" 1 || fail "xdg-open was not called: $(cat "$OUT/tab-host-notes.out")"
url=$(head -n 1 "$OUT/opened.txt")
url=${url#file://}
opened=$(printf '%b' "${url//%/\\x}")
[ "$opened" = "$HOME/Documents/Кот/Купить молоко.md" ] || fail "xdg-open got $opened"
[ "$(cat "$opened")" = "$(printf '# Купить молоко\nи хлеб')" ] || fail "the file holds: $(cat "$opened")"
poll 30 saved "\"appleID\":\"$opened\"" || fail "$why"
host_shot exported
convert "$OUT/exported.png" -filter point -resize 200% "$OUT/exported_2x.png"
kill "$HOST_PID"
wait_for_exit "$HOST_PID"

# --- The app with a note of 10 MB, one word without a space (a pasted blob),
# as a returning user in the automatic tongue mode. Laid out whole, it held
# the main thread for minutes.
big=$((10 * 1024 * 1024))
mkdir -p "$XDG_DATA_HOME/Kestrova"
{
    printf '[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","text":"'
    head -c "$big" /dev/zero | tr '\0' x
    printf '","color":-1,"pinned":false,"created":700000000,"updated":700000000}]'
} >"$XDG_DATA_HOME/Kestrova/notes.json"
# Latin keys from here on: Ctrl+A and Ctrl+Z on a Russian layout would make
# xdotool remap a spare key while the app reads.
setxkbmap -layout us
# open_notes_page: the app started as a returning user, the tongue out under
# the pointer, the shelf open from a click on it and then its notes page;
# the shelf panel's window id in $shelf, at 390,0,500x272.
open_notes_page() {
    xdotool mousemove 640 500
    start_app
    wait_for_log '\[start\] === Kestrova '
    find_panel
    wait_for_log '\[tongue\] прячется'
    wait_for_geometry "$panel" 540,0,200x24 "the tucked tongue"
    # The tongue out under the pointer's motion, the shelf open from a click on
    # it beside the cat, then the notes tab (the panel is 500 wide, centred).
    # (A motion while the tongue still slides in turns it back without a word in
    # the log: the pointer moves until the tongue is out.)
    out_under_pointer() {
        point_to 640 45
        at_geometry "$panel" 540,0,200x62
    }
    poll 60 out_under_pointer || fail "the tongue is at $(geometry "$panel"), not out under the pointer"
    point_to 552 50
    poll 30 takes_pointer "$panel" || fail "the tongue does not take the pointer"
    xdotool click 1
    wait_for_log '\[shelf\] open hover'
    shelf_shown() { shelf=$(xdotool search --onlyvisible --name '^Полка$' 2>/dev/null | head -n 1) && [ -n "$shelf" ]; }
    poll 30 shelf_shown || fail "no shelf panel on screen"
    wait_for_geometry "$shelf" 390,0,500x202 "the shelf panel"
    xdotool mousemove $((390 + 500 - 18 - 137 + 23 + 11)) 27 click 1
    wait_for_geometry "$shelf" 390,0,500x272 "the panel on the notes page"
}
open_notes_page
# inked NAME GEOMETRY: pixels of that part of a screenshot that are not the panel's black.
inked() { convert "$OUT/$1.png" -crop "$2" +repage -fill white +opaque black -format "%[fx:int(mean*w*h+0.5)]" info:; }
big_note_shown() {
    screenshot big_note
    convert "$OUT/big_note.png" -crop 500x272+390+0 +repage "$OUT/big_note_panel.png"
    # The editor full of x's beside the list, and the line under it.
    [ "$(inked big_note 300x100+565+80)" -ge 3000 ] || { why="no text in the editor"; return 1; }
    [ "$(inked big_note 300x14+565+218)" -ge 100 ] || { why="no line under the editor"; return 1; }
}
poll 60 big_note_shown || fail "$why"
# Everything shown selected stands for the whole note, and the line says so;
# a letter typed over it is the whole note then, and Ctrl+Z brings the 10 MB back.
BIG_NOTES="$XDG_DATA_HOME/Kestrova/notes.json"
xdotool mousemove 700 120 click 1
xdotool key ctrl+a
all_said() {
    screenshot big_note_all
    convert "$OUT/big_note_all.png" -crop 500x272+390+0 +repage "$OUT/big_note_all_panel.png"
    # The line under the editor reads otherwise than before.
    ! cmp -s <(convert "$OUT/big_note.png" -crop 300x14+565+218 rgb:-) <(convert "$OUT/big_note_all.png" -crop 300x14+565+218 rgb:-) ||
        { why="the line under the editor did not change"; return 1; }
}
poll 30 all_said || fail "$why"
xdotool type "Q"
replaced() { grep -qF '"text":"Q"' "$BIG_NOTES" && [ "$(stat -c %s "$BIG_NOTES")" -lt 1000 ] || { why="notes.json is $(stat -c %s "$BIG_NOTES") bytes"; return 1; }; }
poll 30 replaced || fail "the whole note was not replaced: $why"
screenshot big_note_replaced
convert "$OUT/big_note_replaced.png" -crop 500x272+390+0 +repage "$OUT/big_note_replaced_panel.png"
xdotool key ctrl+z
back() { [ "$(stat -c %s "$BIG_NOTES")" -gt "$big" ] || { why="notes.json is $(stat -c %s "$BIG_NOTES") bytes"; return 1; }; }
poll 30 back || fail "Ctrl+Z did not bring the whole note back: $why"
# The app answers: Escape closes the panel; SIGTERM ends it.
escape_closes() {
    xdotool key Escape
    grep -q '\[shelf\] close from hover' "$LOG"
}
poll 30 escape_closes || fail "Escape did not close the panel"
kill -TERM "$APP_PID"
wait_for_exit "$APP_PID" 30
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after SIGTERM"
grep -q '\[start\] выход' "$LOG" || fail "no quit in the log"
# Every x of the note is still in the file (and the one of the key "text").
[ "$(tr -cd x <"$XDG_DATA_HOME/Kestrova/notes.json" | wc -c)" -eq $((big + 1)) ] || fail "the big note did not stay whole"

# --- Pastes into the note and into the search field of the app, whatever
# holds the clipboard (and the selection a middle click pastes): nothing (its
# owner quit), an owner that never answers, one of a picture only, then
# texts, one offered only as "text/plain". Each way to paste: Ctrl+V,
# Shift+Insert, a middle click, the field's own menu's «Вставить». The app
# lives, what was typed stays, the main thread never waits for an owner, the
# wait is said, an owner given up on is asked again only by a later paste,
# and the text comes once it is given: the one copied when the paste was
# asked, never a later one.
[ -x "${SILENT_OWNER_PROBE:-}" ] || fail "SILENT_OWNER_PROBE does not name silent_owner_probe"
[ -x "${CLIPBOARD_OWNER_PROBE:-}" ] || fail "CLIPBOARD_OWNER_PROBE does not name clipboard_owner_probe"
mv "$LOG" "$OUT/kestrova-big-note.log"
printf '%s' '[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","text":"Zametka","color":-1,"pinned":true,"created":700000000,"updated":700000000},{"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF","text":"Istka","color":-1,"pinned":false,"created":700000000,"updated":700000000}]' >"$BIG_NOTES"
open_notes_page
EDITOR_AT="700 150"
SEARCH_AT="470 73"
icon=""
# kestrova_menus: how many menus of the app show (windows the window manager does not manage, no tooltips).
kestrova_menus() {
    local w n=0
    for w in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
        ! xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -qE '_NET_WM_WINDOW_TYPE_(UTILITY|TOOLTIP|DND)' &&
            xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && n=$((n + 1))
    done
    echo "$n"
}
more_menus() { [ "$(kestrova_menus)" -gt "$1" ]; }
# paste_all_ways X Y: every way to paste into the field at X Y; its menu's
# «Вставить» is the second enabled item from the bottom (nothing is selected,
# so «Удалить» is not).
paste_all_ways() {
    xdotool mousemove "$1" "$2" click 1
    xdotool key ctrl+End ctrl+v shift+Insert
    xdotool click 2
    local menus
    menus=$(kestrova_menus)
    xdotool click 3
    poll 30 more_menus "$menus" || fail "no menu of the field at $1 $2"
    [ -n "${MENU_SHOT:-}" ] && { screenshot "$MENU_SHOT"; MENU_SHOT=""; }
    xdotool key Up Up Return
}
# said N LINE: the log has N lines of the paste saying LINE.
said() { wait_for_count "$LOG" "\[paste\] $2" "$1" "${3:-60}"; }
# saying LINE: how many lines of the paste said LINE so far.
saying() { grep -c "\[paste\] $1" "$LOG" || true; }
# kept TEXT: the app's notes file holds TEXT.
kept() { grep -qF -- "$1" "$BIG_NOTES" 2>/dev/null || { why="notes.json lacks $1: $(cat "$BIG_NOTES" 2>/dev/null)"; return 1; }; }
alive() { kill -0 "$APP_PID" 2>/dev/null || fail "the app died: $(tail -n 20 "$OUT/app.out")"; }

# second_row_ink NAME: the pixels that are not the panel's black where the list's second row lies.
second_row_ink() { convert "$OUT/$1.png" -crop 140x20+410+130 +repage -fill white +opaque black -format "%[fx:int(mean*w*h+0.5)]" info:; }
two_rows() {
    screenshot two_rows
    [ "$(second_row_ink two_rows)" -gt 50 ] || { why="no second row in the list"; return 1; }
}
poll 30 two_rows || fail "$why"
# The note's end and the search typed first.
xdotool mousemove $EDITOR_AT click 1
xdotool key ctrl+End
xdotool type --delay 40 "A1"
poll 30 kept '"text":"ZametkaA1"' || fail "$why"
xdotool mousemove $SEARCH_AT click 1
xdotool type --delay 40 "Zame"

# No owner: the programs that copied and selected have quit.
printf 'gone' | xclip -quiet -selection clipboard &
gone_clipboard=$!
printf 'gone' | xclip -quiet -selection primary &
gone_primary=$!
sleep 0.5
kill "$gone_clipboard" "$gone_primary"
wait "$gone_clipboard" "$gone_primary" 2>/dev/null || true
MENU_SHOT=paste_menu_editor
paste_all_ways $EDITOR_AT
MENU_SHOT=paste_menu_search
paste_all_ways $SEARCH_AT
said 8 'Нечего вставить'
alive
screenshot nothing_to_paste
convert "$OUT/nothing_to_paste.png" -crop 500x300+390+0 +repage -filter point -resize 200% "$OUT/nothing_to_paste_2x.png"

# An owner that never answers, of the clipboard and of the selection: the
# app goes on (a letter typed meanwhile is saved) and says so in the end.
"$SILENT_OWNER_PROBE" >"$OUT/silent.out" 2>&1 &
silent=$!
PIDS+=($silent)
"$SILENT_OWNER_PROBE" PRIMARY >"$OUT/silent-primary.out" 2>&1 &
silent_primary=$!
PIDS+=($silent_primary)
wait_for_line "$OUT/silent.out" '^owner$' 30
wait_for_line "$OUT/silent-primary.out" '^owner$' 30
paste_all_ways $EDITOR_AT
xdotool key ctrl+End
xdotool type --delay 40 "B"
poll 30 kept '"text":"ZametkaA1B"' || fail "the note was not saved while the owner was asked: $why"
paste_all_ways $SEARCH_AT
said 8 'Буфер не отдал текст' 120
alive
# The wait was said before the owner was given up; it was asked what it
# offers by the history once and at most once a paste (those asked while it
# was waited on had that wait's end), the selection's owner at most once a
# middle click.
wait_line=$(grep -n '\[paste\] Жду текст из буфера' "$LOG" | head -n 1 | cut -d: -f1)
given_line=$(grep -n '\[paste\] Буфер не отдал текст' "$LOG" | head -n 1 | cut -d: -f1)
[ -n "$wait_line" ] && [ "$wait_line" -lt "$given_line" ] || fail "the wait was not said first: $(grep '\[paste\]' "$LOG")"
[ "$(grep -c '^asked' "$OUT/silent.out")" -le 7 ] || fail "the silent owner was asked more than once a paste: $(cat "$OUT/silent.out")"
[ "$(grep -c '^asked' "$OUT/silent-primary.out")" -le 2 ] ||
    fail "the silent selection was asked more than once a click: $(cat "$OUT/silent-primary.out")"
kill "$silent" "$silent_primary"

# A paste under a new owner that never answers, then another program's copy
# while it waits: the paste ends with nothing (the later copy is not what was
# asked for) and says so.
"$SILENT_OWNER_PROBE" >"$OUT/silent-then-copy.out" 2>&1 &
PIDS+=($!)
wait_for_line "$OUT/silent-then-copy.out" '^owner$' 30
waits=$(saying 'Жду текст из буфера')
given=$(saying 'Буфер не отдал текст')
xdotool mousemove $EDITOR_AT click 1
xdotool key ctrl+End ctrl+v
said $((waits + 1)) 'Жду текст из буфера'
printf 'LATER' | xclip -quiet -selection clipboard &
PIDS+=($!)
said $((given + 1)) 'Буфер не отдал текст'
alive

# An owner of a picture only.
convert -size 40x30 xc:'#22aa44' "$OUT/picture.png"
xclip -quiet -selection clipboard -t image/png -i "$OUT/picture.png" &
picture_clipboard=$!
PIDS+=($picture_clipboard)
xclip -quiet -selection primary -t image/png -i "$OUT/picture.png" &
picture_primary=$!
PIDS+=($picture_primary)
sleep 0.5
paste_all_ways $EDITOR_AT
paste_all_ways $SEARCH_AT
said 16 'Нечего вставить'
alive
poll 30 kept '"text":"ZametkaA1B"' || fail "$why"
kill "$picture_clipboard" "$picture_primary"

# Texts: each way brings its own in.
printf 'Vstavka' | xclip -quiet -selection clipboard &
PIDS+=($!)
printf 'Vydeleno' | xclip -quiet -selection primary &
PIDS+=($!)
sleep 0.5
xdotool mousemove $EDITOR_AT click 1
xdotool key ctrl+End ctrl+v
poll 30 kept '"text":"ZametkaA1BVstavka"' || fail "Ctrl+V: $why"
xdotool click 2
poll 30 kept '"text":"ZametkaA1BVstavkaVydeleno"' || fail "a middle click: $why"
# A copy offered only as "text/plain".
"$CLIPBOARD_OWNER_PROBE" plain 'Plain' >"$OUT/plain.out" 2>&1 &
PIDS+=($!)
wait_for_line "$OUT/plain.out" '^owner$' 30
xdotool key ctrl+End ctrl+v
poll 30 kept '"text":"ZametkaA1BVstavkaVydelenoPlain"' || fail "a text/plain copy: $why"
# An owner too busy to answer the first paste (a large copy on a loaded
# machine), then answering at once while it keeps the clipboard: the next
# Ctrl+V asks it again and brings its text.
"$CLIPBOARD_OWNER_PROBE" busy 'Pozzhe' >"$OUT/busy.out" 2>&1 &
busy=$!
PIDS+=($busy)
wait_for_line "$OUT/busy.out" '^owner$' 30
given=$(saying 'Буфер не отдал текст')
xdotool key ctrl+v
said $((given + 1)) 'Буфер не отдал текст'
kill -USR1 "$busy"
wait_for_line "$OUT/busy.out" '^answering$' 30
xdotool key ctrl+v
poll 30 kept '"text":"ZametkaA1BVstavkaVydelenoPlainPozzhe"' || fail "the owner was not asked again: $why"
[ "$(saying 'Буфер не отдал текст')" -eq $((given + 1)) ] || fail "said to fail again: $(grep '\[paste\]' "$LOG")"
# The search: "Zame" kept, "tka" pasted, finds the first note only ("Istka" holds "tka" too).
printf 'tka' | xclip -quiet -selection clipboard &
PIDS+=($!)
sleep 0.5
xdotool mousemove $SEARCH_AT click 1
xdotool key End shift+Insert
said 1 'вставлено символов: 3'
screenshot search_pasted
# "Zametka" finds one note; "tka" alone, had "Zame" been lost, would find both.
[ "$(second_row_ink search_pasted)" -eq 0 ] || fail "the search found two notes: its typed start was lost"
convert "$OUT/search_pasted.png" -crop 500x300+390+0 +repage -filter point -resize 200% "$OUT/search_pasted_2x.png"
alive
# The main thread never stood waiting for an owner.
! grep -E '\[lag\] (главный поток стоял|подвисание главного потока ([4-9][0-9]{3}|[0-9]{5,}) мс)' "$LOG" ||
    fail "the main thread stalled: $(grep '\[lag\]' "$LOG")"

# --- notes.json kept in step with another machine: a sync program puts a
# new file in place (written beside it, renamed over it) with the other
# note edited there and a note of its own. The running app reads it, the
# list shows the third note, and what was typed here stays.
xdotool mousemove $SEARCH_AT click 1
xdotool key ctrl+a BackSpace
sed -e 's/"text":"Istka"/"text":"Istka izvne"/' \
    -e 's/]$/,{"id":"8F9619FF-8B86-D011-B42D-00C04FC964FF","text":"Izvne","color":-1,"pinned":false,"created":700000000,"updated":700000001}]/' \
    "$BIG_NOTES" >"$XDG_DATA_HOME/Kestrova/.notes.json.sync"
mv "$XDG_DATA_HOME/Kestrova/.notes.json.sync" "$BIG_NOTES"
wait_for_log '\[notes\] notes.json изменён другой программой: новых 1, изменённых 1, удалённых 0'
three_rows() {
    screenshot synced
    # The third row's place: the note that came from the other machine.
    [ "$(convert "$OUT/synced.png" -crop 140x20+410+165 +repage -fill white +opaque black -format "%[fx:int(mean*w*h+0.5)]" info:)" -gt 50 ] ||
        { why="no third row in the list"; return 1; }
}
poll 30 three_rows || fail "$why"
convert "$OUT/synced.png" -crop 500x300+390+0 +repage -filter point -resize 200% "$OUT/synced_2x.png"
kill -TERM "$APP_PID"
wait_for_exit "$APP_PID" 30
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after SIGTERM"
for text in '"text":"ZametkaA1BVstavkaVydelenoPlainPozzhe"' '"text":"Istka izvne"' '"text":"Izvne"'; do
    grep -qF "$text" "$BIG_NOTES" || fail "notes.json lacks $text: $(cat "$BIG_NOTES")"
done
echo "ok"
