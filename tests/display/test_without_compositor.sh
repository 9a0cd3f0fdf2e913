# A desktop without a compositing manager (openbox alone, as many people run
# it), its X server slow to take the app's first connection (0.8 s, as a
# loaded or remote one): Qt's main thread is the app's own, so the app's
# clear windows take the shape of what they draw, and their clear parts show
# what lies below them, never black. The morning's bubble
# hangs under the tongue with the xterm round its body; the tucked tongue
# (clear, its opacity 0) leaves the top centre to what is there; the tongue
# out is a black panel with rounded corners and nothing beyond it; the cat
# thrown onto an xterm in front of another shows that xterm around it. Then
# picom starts and stops while the app runs: under it the windows lose their
# shapes and blend as they always did; once it is gone the shapes come back.
# Over a busy desktop, a game's «мимо» that the dimming (left out here) would
# have carried comes on an opaque plate of its own where the fish fell. Last,
# the corner web hangs whole, not in scattered dots, and the paw signal keeps
# its beam.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

# In the morning: the cat greets the user five seconds after the start.
at_hour 8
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
    convert "$OUT/$1.png" -crop "$2" +repage -fill white +opaque "#000000" -negate \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}
# tucked_away NAME: the tucked tongue's 200 × 24 at the top centre show what lies below, every pixel.
tucked_away() {
    screenshot "$1"
    local same
    same=$(unchanged "$1" 200x24+860+0)
    [ "$same" = 4800 ] || { why="$1: the tucked tongue hides $((4800 - same)) of the 4800 pixels below it"; return 1; }
}

# shaped WINDOW: the window has a shape of its own (X Shape).
shaped() { ! xwininfo -shape -id "$1" | grep -q 'No window shape defined'; }
unshaped() { ! shaped "$1"; }

# The pointer on the tongue keeps it out (a tucked tongue's cat keeps quiet)
# until the cat has greeted the user. The X server's first answer comes late.
xdotool mousemove 960 45
LD_PRELOAD=$SLOW_FIRST_X ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0 start_app
wait_for_log '\[compositor\] композитора нет'
find_panel
! grep -q 'QApplication was not created in the main() thread' "$OUT/app.out" ||
    fail "Qt took another thread for the main one: $(cat "$OUT/app.out")"
poll 10 shaped "$panel" || fail "the tongue has no shape without a compositor"
# The status icon Qt draws clear inside the tray keeps its whole square: a
# click beside the drawn pixels (the sparse paw prints while the cat is out)
# still opens the menu.
poll 60 tray_icon || fail "$why"
poll 30 ginger_icon || fail "$why"
unshaped "$icon" || fail "the status icon is cut to its picture: $(xwininfo -shape -id "$icon" | grep extents)"

# The greeting: a happy bubble, its white body inset in its window, which
# shows Wall round the body and its sparkles, with not one black pixel. It
# shows for 3 s whatever the machine's load, and a look at a screenshot costs
# seconds on a busy one: the screen is taken as often as it can be while the
# bubble is up, and the shots are looked at after.
wait_for_log '\[speech\] «'
poll 30 bubble_of 50 || fail "$why"
shots=0
while [ "$shots" -lt 30 ] && xwininfo -id "$bubble" 2>/dev/null | grep -q IsViewable; do
    screenshot "greeting$shots"
    shots=$((shots + 1))
done
# greeting NAME: the bubble drawn in screenshot NAME.
greeting() {
    # Below the tongue's bottom edge at 62.
    local crop="${bw}x48+$bx+62" white same dark
    white=$(count "$1" "#ffffff" "$crop")
    same=$(unchanged "$1" "$crop")
    dark=$(black "$1" "$crop")
    [ "$white" -ge $(((bw - 20) * 20)) ] && [ "$same" -ge $((bw * 10)) ] && [ "$dark" = 0 ] ||
        { why="$why; $1: of the bubble's ${bw}x48 below the tongue $white pixels white, $same show Wall, $dark black"; return 1; }
    convert "$OUT/$1.png" -crop "$((bw + 40))x120+$((bx - 20))+0" +repage -filter point -resize 300% \
        "$OUT/greeting_3x.png"
}
why="$shots shots while the bubble showed"
for ((shot = 0; shot < shots; shot++)); do greeting "greeting$shot" && break; done
[ "$shot" -lt "$shots" ] || fail "$why"

# The pointer away, the tongue tucks itself in once the bubble is gone.
point_to 960 700
tucked_after_greeting() { sed -n '/\[speech\] «/,$p' "$LOG" | grep -q '\[tongue\] прячется'; }
poll 60 tucked_after_greeting || fail "the tongue did not tuck itself away after the greeting"
wait_for_geometry "$panel" 860,0,200x24 "the tucked tongue"
poll 10 tucked_away tucked || fail "$why"

# The tongue comes out: black but in its rounded bottom corners, which show
# Wall, as does everything round it.
point_to 960 45
wait_for_geometry "$panel" 860,0,200x62 "the tongue that came out"
tongue_out() {
    screenshot out
    local dark corners around
    dark=$(black out 200x62+860+0)
    corners=$(($(unchanged out 3x3+860+59) + $(unchanged out 3x3+1057+59)))
    around=$(($(unchanged out 20x82+840+0) + $(unchanged out 20x82+1060+0) + $(unchanged out 200x20+860+62)))
    [ "$dark" -ge 9000 ] && [ "$corners" = 18 ] && [ "$around" = 7280 ] ||
        { why="out: $dark black pixels in the tongue, $corners of 18 in its corners and $around of 7280 round it show Wall"; return 1; }
    convert "$OUT/out.png" -crop 240x82+840+0 +repage -filter point -resize 300% "$OUT/out_3x.png"
}
poll 10 tongue_out || fail "$why"

# The cat, taken from the tongue and let go over Wall, falls onto Ledge's top.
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
shaped "$roam" || fail "the roaming panel has no shape without a compositor"
start_compositor
wait_for_log '\[compositor\] композитор запущен'
poll 10 unshaped "$roam" || fail "the roaming panel kept its shape under a compositor"
poll 10 see_through landed_composited || fail "$why"

# Home by a double click; with the pointer away, the tongue tucks itself in
# and, its opacity 0, shows what lies below as under any compositor. A thrown
# cat stays 8 to 15 s on a window, which the looks above can take on a busy
# machine: then its outing has ended and it is home already.
tucks=$(grep -c '\[tongue\] прячется' "$LOG")
called_home() {
    has_lines "$LOG" '\[roam\] дома' 1 && return 0
    roaming && pointing_at_cat || { why="no roaming cat under the pointer and none home"; return 1; }
    xdotool click --repeat 2 --delay 120 1
    poll 15 has_lines "$LOG" '\[roam\] дома' 1
}
sleep 0.7 # the throw's 0.6 s, in which a click still belongs to it
poll 60 called_home || fail "$why"
point_to 960 700
wait_for_count "$LOG" '\[tongue\] прячется' $((tucks + 1)) 30
wait_for_geometry "$panel" 860,0,200x24 "the tucked tongue"
poll 10 tucked_away tucked_composited || fail "$why"

# The compositor stops: the tucked tongue is shaped to nothing again.
kill "$COMPOSITOR_PID"
wait_for_log '\[compositor\] композитор остановлен'
poll 10 tucked_away tucked_again || fail "$why"

# The fish game over a desktop of black and white shingles, the pointer at
# the left edge: the cat walks there and the things falling elsewhere are
# missed, each with «мимо» 120 points above the bottom where it fell. That
# text lies over the dimming, which this desktop cannot show: it comes on a
# plate of its own, opaque (the plate's dark colour as over a dark
# backdrop), not straight on the shingles.
convert -size 1920x1080 pattern:leftshingle "$OUT/shingles.png"
display -window root "$OUT/shingles.png" || true
poll 60 tray_icon || fail "$why"
poll 30 ginger_icon || fail "$why"
status_menu 10
xdotool key Down Down Return
wait_for_log '\[game\] игра открыта: fish'
xdotool mousemove 0 600
# plated_miss NAME: in screenshot NAME, where the missed fish rise (the lower
# part of the screen, away from the cat at the left edge), a patch of the
# plate's colour the size of a word's plate, holding at least 40 pixels of
# light text (the pink «мимо»), which reads on the near-black plate.
plated_miss() {
    local band="1620x260+300+800" plates bbox w h x y light
    plates=$(convert "$OUT/$1.png" -crop "$band" +repage -fill black +opaque "#07060f" -fill white -opaque "#07060f" \
        -define connected-components:verbose=true -connected-components 8 null: | awk '/srgb\(255,255,255\)/{print $2}')
    why="no plate of a word's size with light text in $band (plates: ${plates//$'\n'/ })"
    for bbox in $plates; do
        [[ $bbox =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || continue
        w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=$((300 + BASH_REMATCH[3])) y=$((800 + BASH_REMATCH[4]))
        [ "$w" -ge 50 ] && [ "$w" -le 160 ] && [ "$h" -ge 24 ] && [ "$h" -le 60 ] || continue
        light=$(convert "$OUT/$1.png" -crop "${w}x$h+$x+$y" +repage -colorspace gray -threshold 50% \
            -format "%[fx:int(mean*w*h+0.5)]" info:)
        [ "$light" -ge 40 ] || continue
        convert "$OUT/$1.png" -crop "$((w + 40))x$((h + 40))+$((x - 20))+$((y - 20))" +repage -filter point \
            -resize 400% "$OUT/$1_plate_4x.png"
        return 0
    done
    return 1
}
# Misses are looked for from the end of the countdown, which a busy machine draws out.
wait_for_log '\[game\] игра идёт: fish' 120
poll 60 frozen fish_missed plated_miss || fail "$why"
xdotool key Escape
wait_for_log '\[game\] игра закрыта: fish'
kill "$APP_PID"
wait_for_exit "$APP_PID"

# The effects as the app shows them, over a window of blue that covers the
# screen. The web in the top-right corner, 200 points square: every pixel of
# it not blue touches the others (one web, not dots), and none is black.
start_effects_probe
send web 640 30 right
web_whole() {
    screenshot web
    local crop=201x202+1719+0 sizes drawn largest dark
    sizes=$(convert "$OUT/web.png" -crop "$crop" +repage -fill white +opaque "#3b6ea8" -fill black -opaque "#3b6ea8" \
        -define connected-components:verbose=true -connected-components 8 null: |
        awk '/srgb\(255,255,255\)/{all += $4; if ($4 > most) most = $4} END{print all + 0, most + 0}')
    read -r drawn largest <<<"$sizes"
    dark=$(black web "$crop")
    [ "$drawn" -ge 4000 ] && [ "$largest" -ge $((drawn * 98 / 100)) ] && [ "$dark" = 0 ] ||
        { why="web: $drawn pixels drawn, $largest of them joined, $dark black"; return 1; }
    convert "$OUT/web.png" -crop "$crop" +repage -filter point -resize 300% "$OUT/web_3x.png"
}
poll 20 web_whole || fail "$why"
send clear
# The paw signal: its spot 100 points in from the right; its pale beam from
# the cat, left out if it were drawn only faint, shows as solid squares.
send paw 640 30 right
beam_shown() {
    screenshot paw
    local lit
    lit=$(convert "$OUT/paw.png" -crop 1000x160+700+0 +repage -fill black -opaque "#3b6ea8" -fill white +opaque black \
        -format "%[fx:int(mean*w*h+0.5)]" info:)
    [ "$lit" -ge 3000 ] || { why="paw: $lit pixels of the beam drawn"; return 1; }
}
poll 20 beam_shown || fail "$why"
echo "ok"
