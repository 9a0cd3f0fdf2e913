# The pointer brings the cat back: in the default automatic mode the idle
# cat's tongue tucks itself into the notch; moving the pointer to the top
# centre slides it out again, the panel takes clicks while the pointer is over
# it (a click on the cat makes it get up and meow), and once the pointer
# leaves, clicks go through again and the tongue tucks away; a pointer
# warped along the tongue and off it is heard as well. Caps Lock pressed in
# no window of ours is heard too.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

start_display 1920x1080
blue_desktop

# The cat's 64 × 62 box in the middle of the tongue, cut out, and at 4× for the eye.
cat_box() {
    convert "$OUT/$1.png" -crop 64x62+928+0 +repage "$OUT/$1_cat.png"
    convert "$OUT/$1_cat.png" -filter point -resize 400% "$OUT/$1_cat_4x.png"
}

# The pointer rests in the middle of the screen, far from the notch.
xdotool mousemove 960 540
start_app
wait_for_log '\[start\] === Kestrova '
find_panel
wait_for_log '\[tongue\] прячется'
wait_for_geometry "$panel" 860,0,200x24 "the tucked tongue"
screenshot tucked

# To the cat's place below the notch: the tongue slides out with the cat.
bring_tongue_out
# The frame opens first and the cat slides down into it; the picture the
# click is judged against is the one it settles in.
came_out() {
    screenshot out
    cat_box out
    [ "$(pixel out 959 61)" = "000000" ] || { why="no tongue below the cat: $(pixel out 959 61)"; return 1; }
    [ "$(coloured out_cat.png)" -ge 150 ] || { why="no cat on the tongue that came out"; return 1; }
    if [ -f "$OUT/out_before_cat.png" ] && same out_cat.png out_before_cat.png; then
        return 0
    fi
    cp "$OUT/out_cat.png" "$OUT/out_before_cat.png"
    why="the cat on the tongue that came out did not settle"
    return 1
}
sleep 0.3 # the slide's own length
poll 30 came_out || fail "$why"
takes_pointer "$panel" || fail "the panel does not take the pointer while it is over the cat"

# A click on the cat: it answers, as soon as the app gets to it.
xdotool click 1
shots=0
answered() {
    shots=$((shots + 1))
    screenshot "click$shots"
    cat_box "click$shots"
    ! same out_cat.png "click${shots}_cat.png"
}
poll 10 answered || fail "the cat did not answer the click"
echo "the cat answered the click in shot $shots"
# The rest of the answer, for the eye: it gets up, faces the viewer and meows.
for i in $(seq 8); do
    sleep 0.2
    screenshot "answer$i"
    cat_box "answer$i"
done

# A program may put the pointer somewhere without a device moving it (a
# warp: xdotool's bare mousemove, a window manager's jump to another
# screen). Over the tongue, which takes the pointer there, the app hears it:
# warped along the tongue, the pointer is hunted at its new place...
xdotool mousemove 1040 45
hunted() {
    screenshot hunted
    convert "$OUT/hunted.png" -crop 56x62+1000+0 +repage "$OUT/hunted_right.png"
    [ "$(coloured hunted_right.png)" -ge 150 ]
}
poll 20 hunted || fail "the cat did not go after the pointer warped along the tongue"
convert "$OUT/hunted.png" -crop 200x62+860+0 +repage -filter point -resize 300% "$OUT/hunted_tongue_3x.png"
# ...and warped off it, the tongue tucks away as after any leave.
xdotool mousemove 960 540
wait_for_count "$LOG" '\[tongue\] прячется' 2
wait_for_geometry "$panel" 860,0,200x24 "the tongue the pointer was warped off"
screenshot tucked_after_warp
bring_tongue_out

# Away again: clicks go through to the desktop, and the tongue tucks away.
# A warp moves no device, and the panel, told to let clicks through, gets
# no word of it either, so the app does not hear of it: the panel must not
# take the pointer that lands on it. An app
# still busy when the pointer lands sees it there and rightly takes it; then
# the pointer leaves once more. It counts only while the tongue is still out.
let_go() {
    point_to 960 540
    sleep 0.2
    xdotool mousemove 960 45
    sleep 0.1
    local taken=no
    takes_pointer "$panel" && taken=yes
    xdotool mousemove 960 540
    why="the panel still takes the pointer after it left"
    [ "$taken" = no ] || return 1
    why="the tongue tucked away before the pointer could be tried on it: $(geometry "$panel")"
    [ "$(geometry "$panel")" = 860,0,200x62 ]
}
poll 30 let_go || fail "$why"
wait_for_count "$LOG" '\[tongue\] прячется' 3
wait_for_geometry "$panel" 860,0,200x24 "the tongue that tucked away again"
screenshot tucked_again

# Caps Lock, pressed while another window has the keyboard.
xdotool key Caps_Lock
wait_for_log '\[caps\] включён'
xdotool key Caps_Lock
wait_for_log '\[caps\] выключен'
echo "ok"
