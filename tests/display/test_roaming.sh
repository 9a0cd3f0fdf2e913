# The cat outside the notch. Grabbed on the tongue and let go above an
# xterm, it falls onto the xterm's top in a panel of its own; it goes along
# when the xterm moves and home when the xterm closes. Thrown
# onto a second xterm, a double click calls it home; thrown there again, its
# menu has it sit there, and held still there it listens. A probe pushes an
# xterm through the window manager as the cat's shove does. Last, at level 2
# the tongue's trick menu greys out what is not learnt yet and has the cat
# give its paw. The tray's icon shows paw prints while the cat is out. (The
# thrown yarn ball and its fetch are test_yarn_toss.sh's.)
here=$(dirname "$0")
source "$here/harness.sh" "$@"
PUSH_PROBE=${WINDOW_PUSH_PROBE:?the window push probe program}

start_display 1920x1080
# The cat's panel is clear around the cat only under a compositor.
start_compositor
start_tray
mkdir -p "$XDG_CONFIG_HOME/Kestrova"
# The tongue always out, no yarn ball in the strip (a press near it is the
# ball's), no outings of the cat's own to get in the way, and 20 points of
# training: level 2.
echo '{"tongueMode": {"string": "always"}, "setting.yarn": {"bool": false}, "training.xp": {"int": 20},
       "setting.walks": {"bool": false}, "setting.hide": {"bool": false}, "setting.hunt": {"bool": false}}' \
    >"$XDG_CONFIG_HOME/Kestrova/defaults.json"
start_app
wait_for_log '\[start\] === Kestrova '
find_panel
wait_for_geometry "$panel" 860,0,200x62 "the panel"

# trick_menu: a popup of the app at least 150 pixels tall, in $menu.
trick_menu() {
    menu=$(for w in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
        h=$(geometry "$w" | cut -d, -f3 | cut -dx -f2)
        if [ "${h:-0}" -ge 150 ]; then echo "$w"; fi
    done | head -n 1) && [ -n "$menu" ]
}
no_menu() { ! trick_menu; }
# pick_trick N NAME: a right click where the pointer is opens the trick menu;
# the Nth trick that may be chosen is chosen with the keys.
pick_trick() {
    xdotool click 3
    poll 10 trick_menu || fail "no trick menu"
    screenshot "menu_$2"
    for _ in $(seq 1 "$1"); do xdotool key Down; done
    xdotool key Return
    poll 10 no_menu || fail "the trick menu stayed open"
}
# strip_crop NAME: the tongue below the notch, where the cat sits, in NAME.png.
strip_crop() {
    screenshot "$1_full"
    convert "$OUT/$1_full.png" -crop 200x34+860+28 +repage "$OUT/$1.png"
}

# Out, held up too, the tray shows light paw prints outlined dark, no ginger cat.
paws_icon() {
    tray_icon && tray_shot tray_paws_4x || { why="no tray icon"; return 1; }
    local light=$(tray_pixels tray_paws_4x "r > 0.9 && g > 0.9 && b > 0.85") reds=$(tray_pixels tray_paws_4x "r > b + 0.25")
    [ "$light" -gt 300 ] && [ "$reds" -lt 20 ] || { why="no paws in the tray: $light light, $reds ginger"; return 1; }
}

open_xterm A 70x20+300+500
A=$window
# Dropped above A, the cat lands on A's top.
grab_and_drop 600 300 paws_icon
wait_for_log "\[roam\] приземлился на окно $A"
poll 10 on_top "$A" || fail "the cat's panel is at $(geometry "$roam"), A's top at $(top_of "$A")"
grep -q '\[roam\] бросили, скорость' "$LOG" || fail "no throw logged"

# A moves: the cat goes along. A thrown cat stays 8 to 15 s on a window, so
# the window moves and closes at once, before its stay is over on a busy machine.
xdotool windowmove "$A" 500 600
poll 10 on_top "$A" || fail "the cat did not follow A: at $(geometry "$roam"), A's top at $(top_of "$A")"
screenshot moved
# A closes: the cat goes home and its panel away.
xdotool windowkill "$A"
wait_for_log '\[roam\] окно пропало, закрыто или край под котом закрыт — домой'
wait_for_log '\[roam\] дома' 30
poll 10 gone || fail "the roaming panel stayed on screen"
screenshot home

# Thrown onto B, a double click calls it home.
open_xterm B 70x20+1100+500
B=$window
grab_and_drop 1400 300
wait_for_log "\[roam\] приземлился на окно $B"
poll 10 on_top "$B" || fail "the cat is not on B"
double_click_home
wait_for_log '\[roam\] двойной клик — домой' 10
wait_for_count "$LOG" '\[roam\] дома' 2 30
screenshot double_click_home

# Thrown onto B again, its menu's first trick, "Сидеть", is done there.
grab_and_drop 1400 300
wait_for_count "$LOG" "\[roam\] приземлился на окно $B" 2 10
poll 10 on_top "$B" || fail "the cat is not on B again"
sleep 0.7
point_at_cat
pick_trick 1 roaming
on_top "$B" || fail "the cat left B's top for the trick"
[ "$(grep -c '\[roam\] дома' "$LOG")" = 2 ] || fail "the cat went home for the trick"
screenshot sits_on_B

# Held still on B, the cat listens. No speech model is set here: the hold
# answers in a thought that no speech model is chosen, and the log says
# what is missing. The menu had the pointer a while: the press waits until
# the cat's panel takes it again.
point_at_cat
xdotool mousedown 1
wait_for_log '\[roam\] держат кота — слушаю'
wait_for_log '\[voice\] нет модели распознавания'
wait_for_log '«не выбрана модель речи — см. «Управление»»'
screenshot voice_refused
xdotool mouseup 1
on_top "$B" || fail "the held cat left B's top"

# The shove's push through the window manager: 90 points down.
xdotool windowactivate --sync "$B"
moved=$("$PUSH_PROBE" "$B")
[ "$moved" = "moved 90" ] || fail "the push probe says: $moved"
# B closes: the cat goes home.
xdotool windowkill "$B"
wait_for_count "$LOG" '\[roam\] дома' 3 30

# The tongue's menu at level 2: "Дай лапу" is the third trick that may be
# chosen, after "Сидеть" and "Лежать"; the cat gives its paw.
poll 20 cat_at_home || fail "no cat on the tongue"
point_to "$cat_x" 45
poll 10 takes_pointer "$panel" || fail "the notch panel does not take the pointer over the cat"
strip_crop before_paw
pick_trick 3 tongue
paw_moves() { strip_crop paw && ! same before_paw.png paw.png; }
poll 10 paw_moves || fail "the cat on the tongue did not move for the trick"
# Its paw comes up on the way: shots to look at.
for i in $(seq 1 8); do
    sleep 0.25
    strip_crop "paw_up$i"
done
echo "ok"
