# A level of the platformer played from the map hub to its result card, as a
# returning user who has finished the dragon chapter's first level: the hub
# opens on that chapter with its second level picked and the third locked;
# Space plays the second, its keys from the level's stored run (replayed
# tick by tick, so a busy machine plays it as a fast one would); the card
# comes, the record is in the settings file, and "Карта" leads back to the
# hub, where the second level has its record and the third is open.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

start_display 1280x800
start_tray
add_defaults '"games.records": {"strings": ["dragon1=700"]}, "city.mapChapter": {"int": 3}'
# The stored run as the replay takes it: the kind, then one line of held key
# codes (platform/input/KeyCodes) a tick.
awk 'BEGIN { print "dragon2"; code["left"] = 123; code["right"] = 124; code["down"] = 125; code["up"] = 126
             code["jump"] = 49; code["action"] = 7 }
     /^[0-9]/ { n = split($2, keys, "+"); line = ""
                for (i = 1; i <= n; i++) if (keys[i] in code) line = line (line == "" ? "" : " ") code[keys[i]]
                for (t = 0; t < $1; t++) print line }' "$here/../../tools/city-maps/runs/22.keys" >"$OUT/dragon2.replay"
export KESTROVA_REPLAY=$OUT/dragon2.replay
start_app
wait_for_log '\[start\] === Kestrova '
wait_for_log '\[game\] повтор клавиш: dragon2'
poll 60 tray_icon || fail "$why"
poll 30 ginger_icon || fail "$why"

# The status menu, "Мини-игры" (the tenth item that takes the keyboard), and
# Мурбург, the seventh game in it.
status_menu 10
xdotool key Down Down Down Down Down Down Return
wait_for_log '\[game\] игра идёт: murburg'

# The hub's 400 × 240 frame at 2× from (240, 213); node N's 24-pixel face
# (48 here) round its place on the chapter's path.
node_face() { # N
    local places=(40,150 92,118 144,158 196,116 248,154 300,112 352,140) x y
    IFS=, read -r x y <<<"${places[$1]}"
    echo "48x48+$((240 + 2 * x - 24))+$((213 + 2 * y - 24))"
}
# node NAME N COLOUR: node N's face is mostly that colour (the dragon
# chapter's own colour when open, slate when locked).
node() {
    local n
    n=$(count "$1" "$3" "$(node_face "$2")")
    [ "$n" -ge 1500 ] || { why="node $(($2 + 1)) is not $3 ($n pixels)"; return 1; }
}
# The gold strip a record puts over a node's face.
recorded() { [ "$(count "$1" "#f8d878" "$(node_face "$2")")" -ge 200 ] || { why="node $(($2 + 1)) has no record strip"; return 1; }; }
locked="#3a3a48"
hub_before() { recorded "$1" 0 && node "$1" 1 "#3c5a8c" && node "$1" 2 "$locked" && node "$1" 3 "$locked"; }
poll 30 frozen hub_before hub_before || fail "the hub before: $why"

# Space plays the picked level: its comic page, turned by the run's first
# tick, then the run to the exit.
xdotool key space
wait_for_log '\[game\] игра идёт: dragon2'
wait_for_log '\[game\] итог: dragon2' 240
# The result card: its first button ("Дальше  ⎵") the blue one (the system blue deepened
# for its label's contrast), "Карта" beside it.
card_shown() {
    local box
    box=$(convert "$OUT/$1.png" -fill black +opaque "#0072e5" -format "%@" info:)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || { why="no buttons: $box"; return 1; }
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    [ "$w" -ge 90 ] && [ "$h" -ge 20 ] || { why="the first button is $box"; return 1; }
    MAP_X=$((x + w + 10 + 35)) MAP_Y=$((y + h / 2))
}
poll 30 frozen dragon2_card card_shown || fail "dragon2: $why"
stored() { grep -q '"dragon2=[0-9][0-9]*"' "$(defaults_file)" || { why="no dragon2 record in $(defaults_file)"; return 1; }; }
poll 30 stored || fail "$why"

xdotool mousemove "$MAP_X" "$MAP_Y" click 1
wait_for_log '\[game\] заново: murburg'
wait_for_count "$LOG" '\[game\] игра идёт: murburg' 2
hub_after() { recorded "$1" 1 && node "$1" 2 "#4ca8c8" && node "$1" 3 "$locked"; }
poll 30 frozen hub_after hub_after || fail "the hub after: $why"
xdotool key Escape
wait_for_log '\[game\] игра закрыта: murburg'
echo "ok"
