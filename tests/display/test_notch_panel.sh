# The notch panel hangs at the top centre of the screen, 200 x 62 points on a
# screen without a top panel (the fake notch of 24 plus the 38-point strip),
# takes no focus and lets clicks through. The shelf panel drops down around
# the tongue, under it: a click on the tongue, the notes and clipboard hot
# keys, a wheel step and a file carried towards the notch open it, its tabs
# switch pages, Escape and the pointer leaving close it; a text of 10 MB
# without a space on the shelf shows its start on its card. A second copy says
# why it quits in one line and leaves the running copy, its log and its
# marker alone; of two copies started together exactly one runs. A player on the session bus puts
# the music row atop the panel: playing, paused, with lyrics (no network here),
# hidden and brought back from the header, and the cat bobs to the beat.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
[ -n "${DRAG_PROBE:-}" ] || fail "DRAG_PROBE is not set"
[ -n "${MUSIC_PROBE:-}" ] || fail "MUSIC_PROBE is not set"
# Nothing reaches the internet: the fetch worker stands in as one without a network.
printf '#!/bin/sh\necho NetworkUnreachable >&2\nexit 3\n' >"$OUT/offline-fetch"
chmod +x "$OUT/offline-fetch"
export KESTROVA_FETCH="$OUT/offline-fetch"

MARKER="$XDG_STATE_HOME/Kestrova/.running"
REFUSED='^kestrova: кот уже запущен — вторая копия закрывается$'

start_display 1920x1080

# On the shelf a text of 10 MB without a space, as a drop of one stores it
# (laid out whole, its card froze the panel for seconds at every paint).
mkdir -p "$XDG_DATA_HOME/Kestrova"
{
    printf '[{"id":"00000000-0000-4000-8000-000000000001","kind":"text","name":"","text":"'
    head -c 10485760 /dev/zero | tr '\0' 'a'
    printf '","added":%d}]' $(($(date +%s) - 978307200 - 60))
} >"$XDG_DATA_HOME/Kestrova/shelf.json"

# A coloured desktop, so the clear panel shows against it, and another
# application in front, whose focus the panel must not take.
blue_desktop
xmessage -geometry 300x100+800+700 "front" &
PIDS+=($!)
front=""
focused() { front=$(xdotool getactivewindow 2>/dev/null); }
poll 60 focused || fail "the other application did not get the focus"

start_app_tongue_out

[ "$(xdotool getactivewindow)" = "$front" ] || fail "the panel took the focus"
xprop -id "$panel" _NET_WM_DESKTOP | grep -q '= 4294967295' || fail "the panel is not on every desktop"
states=$(xprop -id "$panel" _NET_WM_STATE)
for state in _NET_WM_STATE_ABOVE _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER; do
    grep -q "$state" <<<"$states" || fail "the panel lacks $state: $states"
done

# The pointer over the panel is over the window below it, as just beside it.
under() {
    xdotool mousemove "$1" "$2"
    eval "$(xdotool getmouselocation --shell)"
    echo "$WINDOW"
}
# (The tongue sets its input shape once it is mapped: wait for it.)
passes_pointer() { [ "$(under 960 30)" = "$(under 1300 30)" ]; }
poll 30 passes_pointer || fail "the panel catches the mouse"

# The black tongue on the blue behind it, its bottom corners rounded (without
# a compositor the panel is cut to the shape it draws); the cat sits in the
# middle of the tongue, so the spots keep clear of it. A busy app may draw the
# panel a while after it is shown.
drawn() {
    screenshot notch_panel
    local spot
    for spot in "860 0" "1059 0" "880 30" "1050 61"; do
        [ "$(pixel notch_panel $spot)" = "000000" ] || { why="no panel at $spot: $(pixel notch_panel $spot)"; return 1; }
    done
    for spot in "859 30" "1060 30" "960 62" "1059 61"; do
        [ "$(pixel notch_panel $spot)" = "3B6EA8" ] || { why="the panel reaches $spot: $(pixel notch_panel $spot)"; return 1; }
    done
}
poll 30 drawn || fail "$why"

# --- The shelf panel: 500 x 202 around the 200-point tongue, its top level
# with the tongue's, one level below it.
shelf_shown() {
    shelf=$(xdotool search --onlyvisible --name '^Полка$' 2>/dev/null | head -n 1) && [ -n "$shelf" ]
}
shelf_hidden() { ! xdotool search --onlyvisible --name '^Полка$' >/dev/null 2>&1; }
# non_black NAME GEOMETRY: how many pixels of that part of a screenshot are not black.
non_black() {
    convert "$OUT/$1.png" -crop "$2" +repage -fill white +opaque black -format "%[fx:int(mean*w*h+0.5)]" info:
}
# The tab bar's cells in the header, right of the tongue (22 x 20, 1 apart).
tab() {
    local index
    case $1 in shelf) index=0 ;; notes) index=1 ;; calendar) index=2 ;; clipboard) index=3 ;; timer) index=4 ;; mac) index=5 ;; esac
    echo $((710 + 500 - 18 - 137 + index * 23 + 11)) 27
}

# A click on the tongue beside the cat, once the tongue takes the pointer.
point_to 872 50
poll 30 takes_pointer "$panel" || fail "the tongue does not take the pointer"
xdotool click 1
wait_for_log '\[shelf\] open hover'
poll 30 shelf_shown || fail "no shelf panel on screen"
wait_for_geometry "$shelf" 710,0,500x202 "the shelf panel"
poll 30 stacked_below "$shelf" "$panel" || fail "the shelf panel is not under the notch panel"
# Black round the tongue, the title on the left, the tabs on the right, and
# the cat still on the tongue above it.
opened() {
    screenshot shelf_open
    [ "$(pixel shelf_open 715 190)" = "000000" ] || { why="no panel at 715,190"; return 1; }
    [ "$(pixel shelf_open 709 100)" = "3B6EA8" ] || { why="the panel reaches past its left edge"; return 1; }
    [ "$(non_black shelf_open 120x40+728+5)" -ge 40 ] || { why="no title in the header"; return 1; }
    [ "$(non_black shelf_open 140x30+1065+12)" -ge 40 ] || { why="no tabs in the header"; return 1; }
    # The long text's card: its lines inside the card's 7-point margin, down to the sixth.
    convert "$OUT/shelf_open.png" -crop 58x70+731+71 +repage "$OUT/long_text.png"
    convert "$OUT/shelf_open.png" -crop 58x12+731+129 +repage "$OUT/long_text_last.png"
    [ "$(tray_pixels long_text 'luma > 0.5')" -ge 200 ] && [ "$(tray_pixels long_text_last 'luma > 0.5')" -ge 30 ] ||
        { why="the long text's card does not show six lines"; return 1; }
    # The cat walks along the tongue: it is looked for over the tongue's whole width.
    convert "$OUT/shelf_open.png" -crop 200x62+860+0 +repage "$OUT/shelf_open_cat.png"
    [ "$(coloured shelf_open_cat.png)" -ge 150 ] || { why="the tongue is not above the panel"; return 1; }
}
poll 30 opened || fail "$why"

# The timer tab shows the timers page; the calendar tab makes the panel taller.
xdotool mousemove $(tab timer) click 1
timers_shown() {
    screenshot shelf_timer
    # The shelf page's field passes the count too: the title must have changed first.
    convert "$OUT/shelf_open.png" -crop 120x40+728+5 +repage "$OUT/title_shelf.png"
    convert "$OUT/shelf_timer.png" -crop 120x40+728+5 +repage "$OUT/title_timer.png"
    ! same title_shelf.png title_timer.png || { why="the title is still the shelf's"; return 1; }
    [ "$(non_black shelf_timer 472x120+724+70)" -ge 500 ] || { why="no timers page: $(non_black shelf_timer 472x120+724+70)"; return 1; }
}
poll 30 timers_shown || fail "$why"
# A click raises a window in the window manager's eyes: the tongue is put back on top.
poll 30 stacked_below "$shelf" "$panel" || fail "a click put the shelf panel over the tongue"
xdotool mousemove $(tab calendar) click 1
wait_for_geometry "$shelf" 710,0,500x272 "the panel on the calendar page"
screenshot shelf_calendar
xdotool mousemove $(tab shelf) click 1
wait_for_geometry "$shelf" 710,0,500x202 "the panel back on the shelf page"
# The tongue's click made the panel take the keyboard: Escape closes it (the
# window manager hands the keyboard over in its own time).
escape_closes() {
    xdotool key Escape
    grep -q "\\[shelf\\] close from $1" "$LOG"
}
poll 30 escape_closes hover || fail "Escape did not close the panel"
poll 30 shelf_hidden || fail "the shelf panel did not close"

# The notes key opens typing on the notes page and closes it again; the
# clipboard key opens the keyboard picker, and Escape closes it.
xdotool key ctrl+grave
wait_for_log '\[shelf\] open typing'
poll 30 shelf_shown || fail "no shelf panel for the notes key"
wait_for_geometry "$shelf" 710,0,500x272 "the panel on the notes page"
screenshot shelf_notes
xdotool key ctrl+grave
wait_for_log '\[shelf\] close from typing'
xdotool key ctrl+alt+v
wait_for_log '\[shelf\] open picker'
poll 30 shelf_shown || fail "no shelf panel for the clipboard key"
wait_for_geometry "$shelf" 710,0,500x202 "the panel on the clipboard page"
screenshot shelf_clipboard
poll 30 escape_closes picker || fail "Escape did not close the picker"

# A wheel step down over the tongue opens it, a step up closes it (the
# steps 0.4 s apart at least: earlier ones do nothing).
point_to 880 40
xdotool click 5
wait_for_log '\[shelf\] свайп вниз closed'
wait_for_log '\[shelf\] open hover'
wheeled_up() {
    xdotool click 4
    grep -q '\[shelf\] свайп вверх hover' "$LOG"
}
poll 30 wheeled_up || fail "a wheel step up did not close the panel"
wait_for_log '\[shelf\] close from hover'

# A file carried from another window towards the notch opens the panel in
# drag mode on the shelf page before it is let go; let go over the panel, the
# file goes onto the shelf and the panel hovers, then closes once the pointer
# has gone.
mkdir -p "$HOME/Документы"
FILE="$HOME/Документы/план.txt"
echo "план" >"$FILE"
"$DRAG_PROBE" --file "$FILE" >"$OUT/probe.out" 2>&1 &
PIDS+=($!)
wait_for_line "$OUT/probe.out" '^ready'
probe_shown() { xdotool search --onlyvisible --name '^drag probe$' >/dev/null 2>&1; }
poll 30 probe_shown || fail "no drag probe on screen"
xdotool mousemove 180 460 mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((180 + (800 - 180) * step / 10)) $((460 + (100 - 460) * step / 10))
done
wait_for_line "$OUT/probe.out" '^dragging'
# A hand keeps moving: each movement lets the drag find what is under it.
nudge=2
dragged_open() {
    xdotool mousemove_relative -- "$nudge" 0
    nudge=$((-nudge))
    grep -q '\[shelf\] open drag' "$LOG"
}
poll 30 dragged_open || fail "the carried file did not open the panel"
grep -q '\[shelf\] перетаскивание к вырезу, буфер' "$LOG" || fail "no line about the drag"
poll 30 shelf_shown || fail "no shelf panel for the drag"
screenshot shelf_drag
taken() {
    xdotool mousemove_relative -- "$nudge" 0
    nudge=$((-nudge))
    grep -q '^target: copy' "$OUT/probe.out"
}
poll 30 taken || fail "the panel does not take the drop: $(cat "$OUT/probe.out")"
xdotool mouseup 1
wait_for_line "$OUT/probe.out" '^dropped: copy' 30
shelved() { grep -q '"name":"план.txt"' "$XDG_DATA_HOME/Kestrova/shelf.json" 2>/dev/null; }
poll 30 shelved || fail "the dropped file is not on the shelf"
point_to 960 700
wait_for_log '\[shelf\] close from hover'
poll 30 shelf_hidden || fail "the shelf panel stayed after the pointer left"

# --- Music: a player on the session bus. The row sits under the header
# (52 tall, 86 with lyrics), the panel taller by as much.
mkfifo "$OUT/music.in"
"$MUSIC_PROBE" <"$OUT/music.in" >"$OUT/music.out" 2>"$OUT/music.err" &
PIDS+=($!)
exec 6>"$OUT/music.in"
wait_for_line "$OUT/music.out" '^ready'
point_to 872 50
poll 30 takes_pointer "$panel" || fail "the tongue does not take the pointer"
xdotool click 1
poll 30 shelf_shown || fail "no shelf panel for the music"
wait_for_geometry "$shelf" 710,0,500x254 "the panel with the music row"
# The row's middle line is 82 down; its buttons from the right edge (1196).
toggle_button="1069 82"
lyrics_button="1163 82"
row_drawn() {
    screenshot "$1"
    [ "$(non_black "$1" 180x30+766+66)" -ge 150 ] || { why="no title and artist in the row"; return 1; }
    [ "$(non_black "$1" 400x10+754+106)" -ge 100 ] || { why="no progress line"; return 1; }
}
poll 30 row_drawn music_playing || fail "$why"
convert "$OUT/music_playing.png" -crop 24x24+1057+70 +repage "$OUT/music_button_playing.png"
echo pause >&6
wait_for_line "$OUT/music.out" '^paused'
paused_shown() {
    screenshot music_paused
    convert "$OUT/music_paused.png" -crop 24x24+1057+70 +repage "$OUT/music_button_paused.png"
    ! same music_button_playing.png music_button_paused.png || { why="the button still shows pause"; return 1; }
}
poll 30 paused_shown || fail "$why"
# The row's play button goes to the player.
xdotool mousemove $toggle_button click 1
wait_for_line "$OUT/music.out" '^call PlayPause'
wait_for_line "$OUT/music.out" '^playing'
# Lyrics on: the row grows; without a network there are no words, and no
# "not found" either: a note.
xdotool mousemove $lyrics_button click 1
wait_for_geometry "$shelf" 710,0,500x288 "the panel with the lyrics"
wait_for_log '\[lyrics\] ••• не загрузилось'
grep -q '\[lyrics\] ••• не нашлось' "$LOG" && fail "no network was taken for no lyrics"
lyrics_drawn() {
    screenshot music_lyrics
    [ "$(non_black music_lyrics 30x20+730+124)" -ge 10 ] || { why="no note in the lyrics line"; return 1; }
}
poll 30 lyrics_drawn || fail "$why"
# × hides the row; «Вернуть плеер», the header's last button before the
# tongue (x 860), brings it back.
xdotool mousemove 1187 82 click 1
wait_for_geometry "$shelf" 710,0,500x202 "the panel without the music row"
screenshot header_restore
# The rightmost lit column of the header's left part is the button's symbol.
restore_x=$(convert "$OUT/header_restore.png" -crop 140x54+716+0 +repage -threshold 25% -scale 140x1! -depth 8 txt:- |
    awk -F'[,:]' 'NR > 1 && $0 !~ /#000000/ { x = $1 } END { print x }')
[ -n "$restore_x" ] || fail "nothing in the header before the tongue"
xdotool mousemove $((716 + restore_x - 5)) 27 click 1
wait_for_geometry "$shelf" 710,0,500x288 "the music row back from the header's button"
# The cat on the tongue above, bobbing while the music plays.
poll 30 escape_closes hover || fail "Escape did not close the panel over the music"
poll 30 shelf_hidden || fail "the shelf panel did not close"
point_to 960 700
cat_look() {
    screenshot "$1"
    convert "$OUT/$1.png" -crop 200x62+860+0 +repage "$OUT/$1.png"
}
cat_look cat_beat_1
moved() { cat_look cat_beat_2 && ! same cat_beat_1.png cat_beat_2.png; }
poll 30 moved || fail "the cat on the tongue stands still to the music"
echo "ok: music" >&2

# A second copy quits at once with its one line and touches nothing of the first.
marker=$(cat "$MARKER")
headers=$(grep -c '\[start\] === Kestrova ' "$LOG")
status=0
timeout 60 "$KESTROVA" >"$OUT/second.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second copy ended with status $status"
grep -q -- "$REFUSED" "$OUT/second.out" && [ "$(wc -l <"$OUT/second.out")" -eq 1 ] ||
    fail "the second copy did not say its one line: $(cat "$OUT/second.out")"
kill -0 "$APP_PID" 2>/dev/null || fail "the first copy stopped"
[ "$(cat "$MARKER")" = "$marker" ] || fail "the second copy changed the running marker"
[ "$(grep -c '\[start\] === Kestrova ' "$LOG")" -eq "$headers" ] || fail "the second copy wrote a start header"
grep -q 'уже запущен' "$LOG" && fail "the second copy wrote into the log"
[ "$(tail -n 1 "$LOG" | grep -c 'выход')" -eq 0 ] || fail "the second copy logged an exit"
[ "$(top_windows | wc -l)" -eq 1 ] || fail "the second copy showed a panel"

kill -TERM "$APP_PID"
wait_for_exit "$APP_PID"
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after SIGTERM"
[ ! -e "$MARKER" ] || fail "running marker left after quit"

# Two copies at once: one runs, the other refuses.
"$KESTROVA" >"$OUT/twin1.out" 2>&1 &
twin1=$!
"$KESTROVA" >"$OUT/twin2.out" 2>&1 &
twin2=$!
PIDS+=($twin1 $twin2)
poll 60 eval 'grep -q -- "$REFUSED" "$OUT/twin1.out" || grep -q -- "$REFUSED" "$OUT/twin2.out"' || fail "neither twin refused"
[ "$(cat "$OUT/twin1.out" "$OUT/twin2.out" | grep -c -- "$REFUSED")" -eq 1 ] || fail "both twins refused"
# The refused twin leaves in its own time, slow on a busy machine.
poll 60 eval 'ended $twin1 || ended $twin2' || fail "the refused twin still runs"
sleep 1 # a twin that wrongly quits too would be gone by now
alive=0
for pid in $twin1 $twin2; do kill -0 "$pid" 2>/dev/null && alive=$((alive + 1)); done
[ "$alive" -eq 1 ] || fail "$alive twins running, expected 1"
echo "ok"
