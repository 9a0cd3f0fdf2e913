# A desktop without a compositing manager (openbox alone, as many people run
# it): the app's clear windows take the shape of what they draw, so their
# clear parts show what lies below them, never black. The tucked tongue
# (clear, its opacity 0) leaves the top centre to what is there; the cat
# thrown onto an xterm in front of another shows that xterm around it. Then
# picom starts and stops while the app runs: under it the windows lose their
# shapes and blend as they always did; once it is gone the shapes come back.
# Last, over a busy desktop, a game's text that the dimming (left out here)
# would have carried comes on an opaque plate of its own.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

start_display 1920x1080
start_tray
mkdir -p "$XDG_CONFIG_HOME/Kestrova"
# No yarn ball in the strip (a press near it is the ball's) and no outings
# of the cat's own to get in the way.
echo '{"setting.yarn": {"bool": false}, "setting.walks": {"bool": false}, "setting.hide": {"bool": false},
       "setting.hunt": {"bool": false}}' >"$XDG_CONFIG_HOME/Kestrova/defaults.json"

# Wall, a large xterm under the top centre, and Ledge in front of it, lower
# down, in a colour no part of the cat has; what the screen shows before the
# app starts. (Over the bare root picom paints no desktop picture, so the
# checks look at windows.)
XTERM_BG="#e8d8a0"
open_xterm Wall 150x40+500+0 -bg "$XTERM_BG" -e sleep 3600
open_xterm Ledge 40x8+750+400 -bg "$XTERM_BG" -e sleep 3600
LEDGE=$window
xdotool mousemove 960 700
screenshot before

# unchanged NAME GEOMETRY: how many pixels of that part of screenshot NAME
# are as they were before the app started.
unchanged() {
    convert "$OUT/$1.png" -crop "$2" +repage "$OUT/$1_part.png"
    convert "$OUT/before.png" -crop "$2" +repage "$OUT/$1_before.png"
    local changed
    changed=$(compare -metric AE "$OUT/$1_part.png" "$OUT/$1_before.png" null: 2>&1 || true)
    echo $(($(convert "$OUT/$1_part.png" -format "%[fx:w*h]" info:) - changed))
}
# black NAME GEOMETRY: how many pixels of that part of screenshot NAME are black.
black() {
    convert "$OUT/$1.png" -crop "$2" +repage -fill white -opaque "#000000" -fill black +opaque white \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}
# tucked_away NAME: the tucked tongue's 200 × 24 at the top centre show what lies below, every pixel.
tucked_away() {
    screenshot "$1"
    local same
    same=$(unchanged "$1" 200x24+860+0)
    [ "$same" = 4800 ] || { why="$1: the tucked tongue hides $((4800 - same)) of the 4800 pixels below it"; return 1; }
}

start_app
wait_for_log '\[compositor\] композитора нет'
find_panel
wait_for_log '\[tongue\] прячется'
wait_for_geometry "$panel" 860,0,200x24 "the tucked tongue"
poll 10 tucked_away tucked || fail "$why"

# The tongue comes out; the cat, taken from it and let go over Wall, falls
# onto Ledge's top.
point_to 960 45
wait_for_geometry "$panel" 860,0,200x62 "the tongue that came out"
screenshot out
grab_and_drop 870 250
wait_for_log "\[roam\] приземлился на окно $LEDGE"
poll 10 on_top "$LEDGE" || fail "the cat's panel is at $(geometry "$roam"), Ledge's top at $(top_of "$LEDGE")"

# see_through NAME: around the cat its 112 × 96 panel shows what lay there
# before (Wall, and the top of Ledge's frame): more than half of it, and no
# black; the cat itself changes at least 300 pixels. The app stands still for
# the shot, so the panel is where it was read.
see_through() {
    kill -STOP "$APP_PID"
    local g
    g=$(geometry "$roam")
    screenshot "$1"
    kill -CONT "$APP_PID"
    [[ $g =~ ^([0-9]+),([0-9]+),112x96$ ]] || { why="the roaming panel is at $g"; return 1; }
    local crop="112x96+${BASH_REMATCH[1]}+${BASH_REMATCH[2]}" same dark
    same=$(unchanged "$1" "$crop")
    dark=$(black "$1" "$crop")
    [ "$same" -ge 5400 ] && [ "$same" -le 10452 ] && [ "$dark" -le 20 ] ||
        { why="$1: $same of the panel's 10752 pixels show what lies below, $dark are black"; return 1; }
}
poll 10 see_through landed || fail "$why"

# A compositor starts: the panel loses its shape and is blended, which looks
# the same round the cat.
# shaped WINDOW: the window has a shape of its own (X Shape).
shaped() { ! xwininfo -shape -id "$1" | grep -q 'No window shape defined'; }
unshaped() { ! shaped "$1"; }
shaped "$roam" || fail "the roaming panel has no shape without a compositor"
start_compositor
wait_for_log '\[compositor\] композитор запущен'
poll 10 unshaped "$roam" || fail "the roaming panel kept its shape under a compositor"
poll 10 see_through landed_composited || fail "$why"

# Home by a double click; with the pointer away, the tongue tucks itself in
# and, its opacity 0, shows what lies below as under any compositor.
double_click_home
wait_for_log '\[roam\] дома' 30
point_to 960 700
wait_for_count "$LOG" '\[tongue\] прячется' 2 30
wait_for_geometry "$panel" 860,0,200x24 "the tucked tongue"
poll 10 tucked_away tucked_composited || fail "$why"

# The compositor stops: the tucked tongue is shaped to nothing again.
kill "$COMPOSITOR_PID"
wait_for_log '\[compositor\] композитор остановлен'
poll 10 tucked_away tucked_again || fail "$why"

# The fish game over a desktop of black and white shingles, the pointer at the left edge: the cat
# walks there and the things falling elsewhere are missed, each with «мимо»
# where it fell. That text lies over the dimming, which this desktop cannot
# show: it comes on a plate of its own, opaque (the plate's dark colour as
# over a dark backdrop), not straight on the shingles.
convert -size 1920x1080 pattern:leftshingle "$OUT/shingles.png"
display -window root "$OUT/shingles.png" || true
poll 60 tray_icon || fail "$why"
poll 30 ginger_icon || fail "$why"
status_menu 10
xdotool key Down Down Return
wait_for_log '\[game\] игра открыта: fish'
xdotool mousemove 0 600
plated_miss() {
    local n
    n=$(count "$1" "#07060f" 1920x1080+0+0)
    [ "$n" -ge 1000 ] || { why="no plate under «мимо» ($n pixels of its colour)"; return 1; }
}
poll 60 frozen fish_missed plated_miss || fail "$why"
xdotool key Escape
wait_for_log '\[game\] игра закрыта: fish'
echo "ok"
