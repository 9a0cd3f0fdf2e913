# The clipboard page in tab-host over the real X clipboard, kept on disk:
# a text, a picture and a list of files copied with xclip become three cards;
# a password manager's copy becomes none and its secret is never read; a card
# clicked goes back onto the clipboard without a new card; a 20 MB text keeps
# its first mebibyte, marked cut; a pinned card's star stands clear of its
# text. Then, over a Russian keyboard layout, the paste: a probe picks the
# stored text and the paster types it into the probe's field after the focus
# was elsewhere, then into xterm with xterm's own keys, and into a window
# that takes no paste, which is not said to be pasted. The reader reads no secret of an owner that hands the
# clipboard to a password manager between its types and its text, and gives
# up a transfer that trickles. Then the app: a hung owner, a trickling one
# and an owner handing over to a secret cost nothing; GNOME's copied files,
# an HTML alone, a text behind 5 000 made-up types and one offered only as
# "text/plain" are recorded, and its keyboard picker pastes into xterm.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
[ -x "${TAB_HOST:-}" ] || fail "TAB_HOST does not name tab-host"
[ -x "${CLIPBOARD_PROBE:-}" ] || fail "CLIPBOARD_PROBE does not name clipboard_probe"
[ -x "${SILENT_OWNER_PROBE:-}" ] || fail "SILENT_OWNER_PROBE does not name silent_owner_probe"
[ -x "${CLIPBOARD_OWNER_PROBE:-}" ] || fail "CLIPBOARD_OWNER_PROBE does not name clipboard_owner_probe"

start_display
mkdir -p "$XDG_CONFIG_HOME/Kestrova"
echo '{"setting.clipboardPersist": {"bool": true}}' >"$XDG_CONFIG_HOME/Kestrova/tab-host.json"
history="$XDG_DATA_HOME/Kestrova/ClipHistory/history.json"
text="Привет из xclip"

start_tab_host clipboard

rows() { [ -f "$history" ] && grep -o '"id":' "$history" | wc -l || echo 0; }
stored() { # PATTERN: the history file matches it
    [ -f "$history" ] && grep -q -- "$1" "$history" || { why="history.json: $(cat "$history" 2>/dev/null)"; return 1; }
}

printf '%s' "$text" | xclip -selection clipboard
poll 30 stored "\"text\":\"$text\"" || fail "the text was not recorded: $why"

convert -size 320x200 gradient:'#ff8800'-'#2244ff' "$OUT/picture.png"
xclip -selection clipboard -t image/png -i "$OUT/picture.png"
poll 30 stored '"image":true' || fail "the picture was not recorded: $why"
[ "$(ls "$XDG_DATA_HOME/Kestrova/ClipHistory/"*.png | wc -l)" -eq 1 ] || fail "no picture file beside history.json"

"$CLIPBOARD_PROBE" offer text/plain "hunter2" x-kde-passwordManagerHint secret >"$OUT/secret.out" 2>&1 &
PIDS+=($!)
wait_for_line "$OUT/secret.out" '^copied$' 30
# The history looks at what is offered, and no further.
wait_for_line "$OUT/secret.out" '^asked for the types$' 30

mkdir -p "$HOME/files"
echo report >"$HOME/files/report.txt"
echo notes >"$HOME/files/notes.txt"
printf 'file://%s\r\nhttps://example.org/\r\nfile://%s\r\n' "$HOME/files/report.txt" "$HOME/files/notes.txt" |
    xclip -selection clipboard -t text/uri-list
poll 30 stored '"files":\[' || fail "the files were not recorded: $why"
stored "\"files\":\[\"$HOME/files/report.txt\",\"$HOME/files/notes.txt\"\]" || fail "not the two files: $why"

[ "$(rows)" -eq 3 ] || fail "not three entries: $(cat "$history")"
! grep -q hunter2 "$history" || fail "the secret was stored"
! grep -q '^asked for text' "$OUT/secret.out" || fail "the secret was read: $(cat "$OUT/secret.out")"
import -window "$host" "$OUT/cards.png"
convert "$OUT/cards.png" -filter point -resize 200% "$OUT/cards_2x.png"

# Three cards, newest first: files, picture, text. A click on the text card
# copies it back: it leads, with its old identity, and no fourth card comes.
text_id=$(grep -o '"id":"[^"]*","date":[^,]*,"pinned":false,"text"' "$history" | cut -d'"' -f4)
[ -n "$text_id" ] || fail "no text row in $(cat "$history")"
xdotool mousemove --window "$host" $((14 + 2 * 80 + 36)) 58 click 1
copied_back() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$text" ]; }
poll 30 copied_back || fail "the clipboard holds $(xclip -selection clipboard -o 2>&1)"
import -window "$host" "$OUT/copied.png"
text_first() { grep -q "^\[{\"id\":\"$text_id\"" "$history"; }
poll 30 text_first || fail "the text card did not move to the front: $(cat "$history")"
[ "$(rows)" -eq 3 ] || fail "copying back added an entry: $(cat "$history")"
import -window "$host" "$OUT/after_copy.png"

# A text longer than the history keeps, sent by its owner in chunks: its
# first mebibyte is kept, cut between letters and marked on its card; the
# owner still gives the whole text to others; a click copies back the start.
{ yes 'Длинный текст из xclip, строка за строкой 0123456789' || true; } | head -c 20M >"$OUT/long.txt"
xclip -quiet -selection clipboard -i "$OUT/long.txt" >/dev/null 2>&1 &
long_owner=$!
PIDS+=($long_owner)
poll 60 stored '"cut":true' || fail "the long text was not recorded cut: $(head -c 300 "$history")"
[ "$(stat -c %s "$history")" -lt 1100000 ] || fail "history.json holds $(stat -c %s "$history") bytes"
[ "$(xclip -selection clipboard -o | wc -c)" -eq $((20 * 1024 * 1024)) ] ||
    fail "the owner no longer gives the whole long text"
import -window "$host" "$OUT/cut.png"
convert "$OUT/cut.png" -filter point -resize 200% "$OUT/cut_2x.png"
xdotool mousemove --window "$host" $((14 + 36)) 58 click 1
kept_back() { kept=$(xclip -selection clipboard -o 2>/dev/null | wc -c) && [ "$kept" -le 1048576 ] && [ "$kept" -gt 1048000 ]; }
poll 30 kept_back || fail "the clipboard holds ${kept:-nothing} bytes after the long card's click"
cmp -s <(xclip -selection clipboard -o) <(head -c "$kept" "$OUT/long.txt") || fail "what was copied back is not the long text's start"

# The text card pinned with its star button: it leads, its star in its
# corner and its first letter clear of it.
xdotool mousemove --window "$host" $((14 + 80 + 36)) 58 sleep 0.3 mousemove --window "$host" $((14 + 80 + 25)) 27 click 1
text_pinned() { grep -q "\"id\":\"$text_id\",\"date\":[^,]*,\"pinned\":true" "$history"; }
poll 30 text_pinned || fail "the text card was not pinned: $(head -c 400 "$history")"
xdotool mousemove 5 900
import -window "$host" "$OUT/pinned.png"
convert "$OUT/pinned.png" -crop 100x100+0+0 +repage -filter point -resize 400% "$OUT/pinned_4x.png"
kill "$HOST_PID"

# The paste, with a Russian layout in front of the Latin one.
setxkbmap -layout ru,us
# The stored text, pinned ahead of the others.
"$CLIPBOARD_PROBE" paste 0 >"$OUT/paste.out" 2>&1 || fail "no paste: $(cat "$OUT/paste.out")"
grep -qx "pasted: $text" "$OUT/paste.out" || fail "pasted something else: $(cat "$OUT/paste.out")"
grep -qx "trusted" "$OUT/paste.out" || fail "XTest was not found: $(cat "$OUT/paste.out")"
grep -qx "the paster says it typed" "$OUT/paste.out" || fail "the paste was not reported: $(cat "$OUT/paste.out")"
# Into xterm, which pastes only its selection, with Shift+Insert: what runs
# there gets the text, not a ^V, and the paste is seen as xterm asks for it.
open_xterm paste 60x5+100+500 -e sh -c "stty -icanon -echo; exec cat >'$OUT/xterm.txt'"
xdotool windowactivate --sync "$window"
"$CLIPBOARD_PROBE" paste-front 0 >"$OUT/paste-xterm.out" 2>&1 || fail "no paste into xterm: $(cat "$OUT/paste-xterm.out")"
in_xterm() { [ "$(cat "$OUT/xterm.txt" 2>/dev/null)" = "$text" ]; }
poll 30 in_xterm || fail "xterm got: $(od -c "$OUT/xterm.txt" | head -n 4)"
grep -qx "the paster saw the paste" "$OUT/paste-xterm.out" || fail "the paste was not seen: $(cat "$OUT/paste-xterm.out")"
# A window that takes no paste: none is said to have happened.
xmessage -name nopaste -title nopaste -geometry +100+700 "Сюда не вставить" &
PIDS+=($!)
poll 30 named nopaste || fail "no xmessage on screen"
xdotool windowactivate --sync "$window"
"$CLIPBOARD_PROBE" paste-front 0 >"$OUT/paste-none.out" 2>&1 || fail "the probe failed: $(cat "$OUT/paste-none.out")"
grep -qx "no paste seen" "$OUT/paste-none.out" || fail "a paste was seen: $(cat "$OUT/paste-none.out")"
wait_for_log '\[clip\] вставки не видно: окно не попросило буфер' 10
setxkbmap -layout us

# A plain copy whose owner hands the clipboard to a password manager, before
# its list of types reaches the reader and after it, the text asked for only
# then: the types that came after the handover are not taken, and the text
# asked for after it is not read, neither the secret nor, from the new owner,
# anything else.
"$CLIPBOARD_PROBE" race 20 "$CLIPBOARD_OWNER_PROBE" >"$OUT/race.out" 2>&1 || fail "a secret was read: $(cat "$OUT/race.out")"
grep -qx 'types read: 10, secrets read: 0, plain texts: 0, nothing: 20' "$OUT/race.out" ||
    fail "not what the handovers leave: $(cat "$OUT/race.out")"
# An owner that sends its text a byte a second: the transfer is given up at
# its time (the reader's here is 2 s), once, and said so.
"$CLIPBOARD_OWNER_PROBE" trickle >"$OUT/trickle.out" 2>&1 &
trickler=$!
PIDS+=($trickler)
wait_for_line "$OUT/trickle.out" '^owner$' 30
"$CLIPBOARD_PROBE" read 2 >"$OUT/read.out" 2>&1 || fail "the read failed: $(cat "$OUT/read.out")"
grep -qx 'no text' "$OUT/read.out" || fail "the trickle was read: $(cat "$OUT/read.out")"
grep -q '^sending$' "$OUT/trickle.out" || fail "the trickle was never asked: $(cat "$OUT/trickle.out")"
wait_for_log '\[clip\] владелец буфера передаёт дольше 2 с — брошено' 30
[ "$(grep -c 'передаёт дольше' "$LOG")" -eq 1 ] || fail "not said once: $(grep 'clip' "$LOG")"
kill "$trickler"

# The app, with the history above, the pointer away from the notch; then a
# hung owner of the clipboard.
xdotool mousemove 200 900
add_defaults '"setting.clipboardPersist": {"bool": true}'
start_app
wait_for_log '\[clip\] загружено'
find_panel
wait_for_log '\[tongue\] прячется'
wait_for_geometry "$panel" 860,0,200x24 "the tucked tongue"
"$SILENT_OWNER_PROBE" >"$OUT/hung.out" 2>&1 &
PIDS+=($!)
"$SILENT_OWNER_PROBE" PRIMARY >"$OUT/hung-primary.out" 2>&1 &
PIDS+=($!)
wait_for_line "$OUT/hung-primary.out" '^owner$' 30
wait_for_line "$OUT/hung.out" '^asked for TARGETS$' 30
# The main thread never waits for it: the tongue comes out at the pointer.
bring_tongue_out
poll 30 cat_at_home || fail "no cat on the tongue that came out"
convert "$OUT/strip.png" -crop 240x100+840+0 +repage -filter point -resize 200% "$OUT/hung_owner_2x.png"
# Its answer is waited for only so long.
wait_for_log '\[clip\] владелец буфера не ответил за 5 с: TARGETS' 30
after="Скопировано после зависшего"
printf '%s' "$after" | xclip -selection clipboard
poll 30 stored "\"text\":\"$after\"" || fail "the copy after the hung owner was not recorded: $why"
convert -size 160x100 gradient:'#22aa44'-'#ffee00' "$OUT/picture2.png"
xclip -selection clipboard -t image/png -i "$OUT/picture2.png"
pictures() { [ "$(grep -o '"image":true' "$history" | wc -l)" -eq 2 ] || { why="history.json: $(head -c 400 "$history")"; return 1; }; }
poll 30 pictures || fail "the picture after the hung owner was not recorded: $why"
wait_for_line "$OUT/hung.out" '^lost$' 30
[ "$(grep -c '^asked' "$OUT/hung.out")" -eq 1 ] || fail "the hung owner was asked again: $(cat "$OUT/hung.out")"

# An owner that trickles its text: the history's read of it ends as soon as
# another program copies, not at the transfer's time, and that copy is kept.
"$CLIPBOARD_OWNER_PROBE" trickle >"$OUT/trickle-app.out" 2>&1 &
PIDS+=($!)
wait_for_line "$OUT/trickle-app.out" '^sending$' 30
after="Скопировано после медленного"
printf '%s' "$after" | xclip -selection clipboard
poll 30 stored "\"text\":\"$after\"" || fail "the copy after the trickling owner was not recorded: $why"
[ "$(grep -c 'передаёт дольше' "$LOG")" -eq 1 ] || fail "the history's transfer waited out its time: $(grep 'clip' "$LOG")"

# Plain copies handed over to a password manager as the history reads them.
for i in 1 2 3 4 5 6; do
    when=$([ $((i % 2)) -eq 0 ] && echo before || echo after)
    "$CLIPBOARD_OWNER_PROBE" handover "plain-$i" "SECRET-$i" "$when" >"$OUT/handover-$i.out" 2>&1 &
    PIDS+=($!)
    wait_for_line "$OUT/handover-$i.out" '^handed over$' 30
done
# The last secret's types are looked at: it was seen, and not kept.
wait_for_line "$OUT/handover-6.out" '^asked for TARGETS$' 30
poll 30 has_lines "$OUT/handover-6.out" '^asked for TARGETS$' 2 || fail "the last secret was not looked at"
! grep -q 'SECRET' "$history" || fail "a secret was kept: $(grep -o 'SECRET[^"]*' "$history")"

# Files as GNOME's file manager copies them, alone and with their path as
# the text; an HTML alone; a text behind 5 000 made-up types.
printf 'copy\nfile://%s' "$HOME/files/report.txt" | xclip -selection clipboard -t x-special/gnome-copied-files
poll 30 stored "\"files\":\[\"$HOME/files/report.txt\"\]" || fail "GNOME's copied file was not recorded: $why"
"$CLIPBOARD_PROBE" offer x-special/gnome-copied-files "$(printf 'cut\nfile://%s' "$HOME/files/notes.txt")" \
    text/plain "$HOME/files/notes.txt" >"$OUT/gnome.out" 2>&1 &
PIDS+=($!)
poll 30 stored "\"files\":\[\"$HOME/files/notes.txt\"\]" || fail "GNOME's copied file beside its path was not recorded: $why"
! stored "\"text\":\"$HOME/files/notes.txt\"" || fail "recorded as its path: $why"
printf '<meta charset="utf-8"><p>Из <b>HTML</b> &amp; только</p>' | xclip -selection clipboard -t text/html
poll 30 stored '"text":"Из HTML & только"' || fail "the HTML alone was not recorded: $why"
"$CLIPBOARD_OWNER_PROBE" types 5000 "после пяти тысяч типов" >"$OUT/types.out" 2>&1 &
PIDS+=($!)
poll 30 stored '"text":"после пяти тысяч типов"' || fail "the text behind 5 000 types was not recorded: $why"
# A text offered only as "text/plain" by an owner that refuses every other
# form (a Wayland program through XWayland): recorded, its owner asked for
# nothing it does not offer.
"$CLIPBOARD_OWNER_PROBE" plain "только text/plain" >"$OUT/plain.out" 2>&1 &
PIDS+=($!)
poll 30 stored '"text":"только text/plain"' || fail "the text/plain copy was not recorded: $why"
! grep '^asked' "$OUT/plain.out" | grep -vqx -e 'asked for TARGETS' -e 'asked for text/plain' ||
    fail "asked for what it does not offer: $(cat "$OUT/plain.out")"

# The app's keyboard picker over xterm: Ctrl+Alt+V, Enter pastes the first
# card (the pinned text) into what runs there, and says so once xterm asked.
open_xterm picker 60x5+100+500 -e sh -c "stty -icanon -echo; exec cat >'$OUT/picker.txt'"
terminal=$window
xdotool windowactivate --sync "$terminal"
xdotool key ctrl+alt+v
wait_for_log '\[shelf\] open picker'
picker_has_keys() {
    shelf=$(xdotool search --onlyvisible --name '^Полка$' 2>/dev/null | head -n 1) &&
        [ -n "$shelf" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$shelf" ]
}
poll 30 picker_has_keys || fail "the picker never had the keyboard"
xdotool key Return
picked_in_xterm() { [ "$(cat "$OUT/picker.txt" 2>/dev/null)" = "$text" ]; }
poll 30 picked_in_xterm || fail "xterm got: $(od -c "$OUT/picker.txt" | head -n 4)"
wait_for_log '\[shelf\] буфер: вставлено' 10

! grep -q '^asked' "$OUT/hung-primary.out" || fail "the selection was read: $(cat "$OUT/hung-primary.out")"
! grep '\[lag\] главный поток стоял' "$LOG" || fail "the main thread waited"
echo "ok"
