# The status item in an XEmbed tray (trayer): the cat sitting in its coat as
# the icon, the menu with its sections and the trick submenu. Then the
# mini-games as a user meets them: each opened from the status item's
# "Мини-игры" menu, full screen in front of
# everything with the keyboard; its countdown, heads-up display, play and
# result card photographed; played and lost with keys and the pointer; the card's
# "Ещё раз" plays again and "Выйти" leaves. Then the platformer's map hub
# from the same menu, each chapter's first level and finale opened from it and
# played a while, and the games page in a window, one card under the pointer.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
[ -x "${TAB_HOST:-}" ] || fail "TAB_HOST does not name tab-host"

start_display 1280x800
start_tray
# Each chapter's sixth level has a record, so its finale opens from the hub.
mkdir -p "$XDG_CONFIG_HOME/Kestrova"
echo '{"games.records": {"strings": ["city6=500", "witch6=500", "guard6=500", "dragon6=500"]}}' \
    >"$XDG_CONFIG_HOME/Kestrova/defaults.json"
start_app
wait_for_log '\[start\] === Kestrova '

poll 60 tray_icon || fail "$why"

poll 30 ginger_icon || fail "$why"

# The status menu: the cat line and both sections; then "Трюки", the eighth
# item that takes the keyboard (headers and separators are passed over).
status_menu
screenshot status_menu
xdotool key Escape
poll 30 menus_closed || fail "the status menu stays open"
status_menu 8
screenshot trick_menu
xdotool key Escape Escape
poll 30 menus_closed || fail "the status menu stays open"

# ran_frozen NAME CHECK: frozen's look after the app has run half a second,
# for what takes the game's time to come: between a busy machine's slow
# looks the game would get a tenth of a second, too little to get there.
ran_frozen() { sleep 0.5 && frozen "$@"; }
rgb() { convert "$OUT/$1.png" -crop "1x1+$2+$3" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" info:; }
whites() { # NAME WxH+X+Y: white pixels in that part of a screenshot
    convert "$OUT/$1.png" -crop "$2" +repage -fill black +opaque white -format "%[fx:int(mean*w*h)]" info:
}

# The panel in front, full screen, with the countdown digit in the middle and
# the heads-up display under the tongue (notch 24 high: the capsule's middle
# at 82). The dimmed backdrop is a soft part a desktop without a compositor
# cannot show: the tray shows through it here, undimmed.
in_front() {
    local active state
    active=$(xdotool getactivewindow 2>/dev/null) || { why="no active window"; return 1; }
    [ "$(geometry "$active")" = "0,0,1280x800" ] || { why="the panel's geometry is $(geometry "$active")"; return 1; }
    state=$(xprop -id "$active" _NET_WM_STATE)
    grep -q _NET_WM_STATE_ABOVE <<<"$state" && grep -q _NET_WM_STATE_FULLSCREEN <<<"$state" ||
        { why="the panel is not full screen and kept in front: $state"; return 1; }
}
counting_down() {
    in_front || return 1
    [ "$(whites "$1" 120x160+580+320)" -gt 400 ] || { why="no countdown digit in the middle"; return 1; }
    [ "$(whites "$1" 500x26+390+69)" -gt 30 ] || { why="no heads-up display under the tongue"; return 1; }
    local tray=$(rgb "$1" 1180 790)
    [ "${tray%%,*}" -ge 140 ] || { why="the tray is covered: $tray"; return 1; }
}
# Playing: the digit is gone, the heads-up display stays, no card yet.
playing() {
    local middle hud
    middle=$(whites "$1" 120x160+580+320) hud=$(whites "$1" 500x26+390+69)
    [ "$middle" -lt 150 ] || { why="no play yet: the countdown (or a card) shows ($middle white in the middle)"; return 1; }
    [ "$hud" -gt 30 ] || { why="no heads-up display ($hud white)"; return 1; }
}
# The result card with its buttons: the first ("Ещё раз  ⎵") is the blue one;
# its middle in AGAIN_X, AGAIN_Y, and a point on "Выйти  esc" beside it in EXIT_X.
card_shown() {
    local box
    # The system blue deepened until its white label reads 4.5:1 (#0a84ff before).
    box=$(convert "$OUT/$1.png" -fill black +opaque "#0072e5" -format "%@" info:)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || { why="no buttons: $box"; return 1; }
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    [ "$w" -ge 100 ] && [ "$h" -ge 20 ] || { why="the first button is $box"; return 1; }
    AGAIN_X=$((x + w / 2)) AGAIN_Y=$((y + h / 2)) EXIT_X=$((x + w + 12 + 40))
}
play_through() { # KIND: its countdown in front of everything, then play
    poll 60 frozen "$1_countdown" counting_down || fail "$1: $why"
    wait_for_count "$LOG" "\[game\] игра идёт: $1" $((++started[$1]))
    poll 30 frozen "$1_hud" playing || fail "$1: $why"
}
declare -A started=([chase]=0 [runner]=0 [fish]=0 [snake]=0 [pong]=0 [typing]=0)

# The chase: the pointer waits outside the arena's lower right corner, far
# from the cat, as play starts (the mouse, drawn 3 × in its grey, stays 16
# points inside; the faint dot that marks the pointer is a soft part, left out
# without a compositor); then it runs circles with the mouse behind it, and
# stands still until a cat catches the mouse.
open_game chase 0
xdotool mousemove 1270 795
play_through chase
mouse_near() { # NAME WxH+X+Y: the mouse's grey in that part of the screen
    local n
    n=$(count "$1" "#aaacbe" "$2")
    [ "$n" -gt 300 ] || { why="no mouse in $2: $n of its grey"; return 1; }
}
# The arena spans x 102 to 1178 and y 132 (70 under the tongue) to 760: the mouse keeps to (1162, 744).
outside_arena() { mouse_near "$1" 80x60+1122+714; }
poll 30 frozen chase_outside outside_arena || fail "chase: $why"
# Round (640, 560), 400 by 150, below the cat: a little over a turn in about two seconds.
circles() {
    local k path=()
    for ((k = 0; k < 60; k++)); do
        path+=(mousemove $(awk -v k="$k" 'BEGIN { printf "%d %d", 640 + 400 * cos(k / 8), 560 + 150 * sin(k / 8) }') sleep 0.03)
    done
    xdotool "${path[@]}"
}
circles &
circling=$!
PIDS+=($circling)
chase_running() { playing "$1" && mouse_near "$1" 860x360+210+380; }
poll 30 frozen chase_play chase_running || fail "chase: $why"
wait "$circling"
xdotool mousemove 640 600
wait_for_log '\[game\] итог: chase' 60
poll 30 frozen chase_card card_shown || fail "chase: $why"
xdotool mousemove "$EXIT_X" "$AGAIN_Y" click 1
wait_for_log '\[game\] игра закрыта: chase'

# The runner: Space, then ↑ now and then, makes the cat jump while obstacles,
# drawn 2.5 × in their own colours, scroll in along the field until one hits
# it. No obstacle reaches the cat in its first 2.9 s, so that first Space
# cannot land after the end (where it would play again); ↑ does nothing there.
open_game runner 1
play_through runner
xdotool key space
xdotool key --delay 300 $(printf 'Up %.0s' {1..40}) &
jumping=$!
PIDS+=($jumping)
# The field is 760 × 240 at (260, 118); obstacles: cucumber, vacuum, box, butterfly and pigeon colours.
obstacle_in_field() {
    playing "$1" || return 1
    local colour n=0
    for colour in "#5aaa50" "#c83c46" "#c48c50" "#fac832" "#8c8ca0"; do
        n=$((n + $(count "$1" "$colour" 760x240+260+118)))
    done
    [ "$n" -gt 60 ] || { why="no obstacle on the field ($n pixels)"; return 1; }
}
poll 60 frozen runner_play obstacle_in_field || fail "runner: $why"
wait_for_log '\[game\] итог: runner' 60
kill "$jumping" 2>/dev/null && wait "$jumping" 2>/dev/null || true # ↑ would steer the snake
poll 30 frozen runner_card card_shown || fail "runner: $why"
xdotool mousemove "$EXIT_X" "$AGAIN_Y" click 1
wait_for_log '\[game\] игра закрыта: runner'

# Fish: the cat walks the screen's bottom edge after the pointer, standing 16
# points above it (drawn 96 high), while things fall from the notch (fish,
# bones and socks in their colours); the pointer sweeps, then keeps to the
# left until three things are missed.
open_game fish 2
xdotool mousemove 640 400
play_through fish
lit() { # NAME WxH+X+Y: pixels that are not black in that part of a screenshot
    convert "$OUT/$1.png" -crop "$2" +repage -colorspace gray -threshold 8% -format "%[fx:int(mean*w*h+0.5)]" info:
}
fish_running() {
    playing "$1" || return 1
    local cat below n=0 colour
    cat=$(lit "$1" 120x96+580+688) below=$(lit "$1" 200x15+540+785)
    [ "$cat" -gt 800 ] && [ "$below" -lt 20 ] || { why="no cat standing 16 above the bottom at 640 ($cat lit, $below below)"; return 1; }
    for colour in "#5ab4f0" "#f0ead8" "#e04848"; do
        n=$((n + $(count "$1" "$colour" 1280x688+0+0)))
    done
    [ "$n" -gt 40 ] || { why="nothing falling ($n pixels)"; return 1; }
}
poll 60 ran_frozen fish_play fish_running || fail "fish: $why"
sweeps=()
for ((k = 0; k < 3; k++)); do sweeps+=(mousemove 100 400 sleep 0.6 mousemove 1180 400 sleep 0.6); done
xdotool "${sweeps[@]}" mousemove 0 400
wait_for_log '\[game\] итог: fish' 60
poll 30 frozen fish_card card_shown || fail "fish: $why"
xdotool mousemove "$EXIT_X" "$AGAIN_Y" click 1
wait_for_log '\[game\] игра закрыта: fish'

# The snake: up into the wall, then again and out.
open_game snake 5
play_through snake
xdotool key Up
wait_for_log '\[game\] итог: snake'
poll 30 frozen snake_card card_shown || fail "snake: $why"
xdotool mousemove "$AGAIN_X" "$AGAIN_Y" click 1
wait_for_log '\[game\] заново: snake'
poll 30 frozen snake_again_countdown counting_down || fail "snake again: $why"
wait_for_count "$LOG" '\[game\] итог: snake' 2 # on into the right wall
poll 30 frozen snake_again_card card_shown || fail "snake again: $why"
xdotool mousemove "$EXIT_X" "$AGAIN_Y" click 1
wait_for_log '\[game\] игра закрыта: snake'

# Pong: the paw held at the top until a side has no lives.
open_game pong 3
play_through pong
xdotool mousemove 640 0
wait_for_log '\[game\] итог: pong' 120
poll 30 frozen pong_card card_shown || fail "pong: $why"
xdotool mousemove "$EXIT_X" "$AGAIN_Y" click 1
wait_for_log '\[game\] игра закрыта: pong'

# The typing race: a wrong letter flashes; the cat arrives three times.
open_game typing 4
play_through typing
xdotool type --delay 50 '1x'
wait_for_log '\[game\] итог: typing' 60
poll 30 frozen typing_card card_shown || fail "typing: $why"
xdotool mousemove "$EXIT_X" "$AGAIN_Y" click 1
wait_for_log '\[game\] игра закрыта: typing'

# Мурбург, the platformer's map hub, last in the same menu: its 400 × 240
# frame at 2× (800 × 480 at (240, 213) under a 24-high notch) with the
# chapter's title over it; ↓ turns to the witch's chapter, whose first node
# has its own colour; Space opens the first level, which is played a little
# past its comic page, and Esc leaves.
open_game murburg 6
wait_for_log '\[game\] игра идёт: murburg'
# count_near NAME COLOUR WxH+X+Y: pixels within 15 % of a colour.
count_near() {
    convert "$OUT/$1.png" -crop "$3" +repage -fuzz 15% -fill black +opaque "$2" -fill white -opaque "$2" \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}
# The first node's face, 24 frame pixels square round (40, 150): crisp, one
# colour to its edges; the title's gold type over the top of the frame.
hub_shows() { # NAME FACE
    in_front || return 1
    local face title
    face=$(count "$1" "$2" 40x40+300+493) title=$(count_near "$1" "#ffd966" 400x40+440+233)
    [ "$face" -ge 1500 ] || { why="the first node is not a crisp $2 square ($face pixels)"; return 1; }
    [ "$title" -gt 150 ] || { why="no chapter title over the frame ($title gold pixels)"; return 1; }
}
hero_hub() { hub_shows "$1" "#9c3a4a"; }
poll 30 frozen murburg_hub hero_hub || fail "murburg: $why"
xdotool key Down
witch_hub() { hub_shows "$1" "#e07020"; }
poll 30 frozen murburg_witch witch_hub || fail "murburg, the witch's chapter: $why"
xdotool key Up space
wait_for_log '\[game\] заново: city'
wait_for_log '\[game\] игра идёт: city'

# The first level opens on its comic page: two white-bordered panels, 172 ×
# 124 frame pixels each, from (24, 46), under the gold title; Space turns it.
comic_shows() {
    in_front || return 1
    local borders title
    borders=$(count "$1" "#fafafa" 344x248+288+305) title=$(count_near "$1" "#ffd966" 400x40+440+237)
    [ "$borders" -gt 4000 ] || { why="no comic page's white borders ($borders pixels)"; return 1; }
    [ "$title" -gt 150 ] || { why="no title over the comic page ($title gold pixels)"; return 1; }
}
poll 30 frozen city_comic comic_shows || fail "city: $why"
xdotool key space
# hued NAME WxH+X+Y: bright, strongly coloured pixels (an emoji's, not the night sky's).
hued() {
    convert "$OUT/$1.png" -crop "$2" +repage -colorspace HSB -fx "u.g>0.4 && u.b>0.5 ? 1 : 0" \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}
# Then the level: the status line's white type over the frame's top, its
# fish and cat face in colour (an outline font's cat would be grey).
level_shows() {
    local borders status fish cat
    borders=$(count "$1" "#fafafa" 344x248+288+305) status=$(whites "$1" 300x24+490+219)
    fish=$(hued "$1" 30x24+532+219) cat=$(hued "$1" 30x24+612+219)
    [ "$borders" -lt 500 ] || { why="the comic page still shows ($borders border pixels)"; return 1; }
    [ "$status" -gt 50 ] || { why="no status line over the frame ($status white pixels)"; return 1; }
    [ "$fish" -gt 30 ] && [ "$cat" -gt 30 ] || { why="the status line's signs are not in colour (fish $fish, cat $cat)"; return 1; }
}
poll 30 frozen city_level level_shows || fail "city: $why"
convert "$OUT/city_level.png" -crop 240x24+520+219 +repage -scale 400% "$OUT/city_status_4x.png"
# Right held: the hero (its coat's crimson, #7a1e2e) leaves its start on
# the roof's left, round (290, 545), and runs on along the roofs; Space
# then lifts it off them (their tops at y 535 and 565 here). Space is held:
# a tap's jump is cut short as soon as the game sees the key up, and on a
# busy machine down and up come in one step, a hop too low to leave the
# roofs' band.
xdotool keydown Right
moved() {
    local start on
    start=$(count "$1" "#7a1e2e" 60x50+262+515) on=$(count "$1" "#7a1e2e" 700x150+330+412)
    [ "$start" -lt 20 ] && [ "$on" -gt 100 ] || { why="the hero did not run ($start pixels at its start, $on on)"; return 1; }
    level_shows "$1"
}
poll 30 frozen city_run moved || fail "city: $why"
airborne() {
    local high
    high=$(count "$1" "#7a1e2e" 800x100+240+415)
    [ "$high" -gt 100 ] || { why="the hero did not jump ($high pixels of it above the roofs)"; return 1; }
}
# A jump is under a second of the game's time: if the looks all missed it
# (the app runs on between them), Space goes up and down again.
jumps() {
    xdotool keyup space keydown space
    poll 5 frozen city_jump airborne
}
poll 30 jumps || fail "city: $why"
xdotool keyup space keyup Right
xdotool key Escape
wait_for_log '\[game\] игра закрыта: city'

# Each chapter's first level and its finale, opened from the hub as a user
# who has come that far (each chapter's sixth level has a record, so → goes
# from the first node straight to the seventh): the comic page, turned, then
# a while of play with the keys, the hero gone from where it started (the
# frame at 2×: the start cell (1, 10) at (288, 565), a flying level's (3, 6)
# at (352, 437)). ↓ turns the chapter; the hub remembers it.
left_start() { # NAME: against $START_SHOT in the box $START_BOX
    local a b
    a=$(convert "$OUT/$START_SHOT.png" -crop "$START_BOX" +repage rgb:- | md5sum)
    b=$(convert "$OUT/$1.png" -crop "$START_BOX" +repage rgb:- | md5sum)
    [ "$a" != "$b" ] || { why="the hero's start looks as it did"; return 1; }
    level_shows "$1"
}
play_level() { # KIND TIMES START: the level the hub opened for the TIMESth time
    wait_for_count "$LOG" "\[game\] игра идёт: $1\$" "$2"
    poll 30 frozen "$1_comic" comic_shows || fail "$1: $why"
    xdotool key space
    poll 30 frozen "$1_start" level_shows || fail "$1: $why"
    xdotool keydown Right
    xdotool key --delay 500 space space space space space
    START_SHOT=$1_start START_BOX=$3
    poll 30 frozen "$1_play" left_start || fail "$1: $why"
    xdotool keyup Right
    xdotool key Escape
    wait_for_count "$LOG" "\[game\] игра закрыта: $1\$" "$2"
}
hubs=1
open_hub() { # DOWNS: the hub from the menu, DOWNS chapters on
    open_game murburg 6
    wait_for_count "$LOG" '\[game\] игра идёт: murburg' $((hubs += 1))
    [ "$1" -eq 0 ] || xdotool key Down
}
ground=48x40+264+525 flying=48x40+328+397
for levels in "city 2 $ground city7 $ground" "witch1 1 $ground witch7 $flying" \
    "guard1 1 $ground guard7 $ground" "dragon1 1 $ground dragon7 $ground"; do
    set -- $levels
    open_hub $((hubs > 1))
    xdotool key space
    play_level "$1" "$2" "$3"
    open_hub 0
    xdotool key Right space
    play_level "$4" 1 "$5"
done

# The games page as the cat window shows it, the first card under the pointer:
# it grows over its resting place.
start_tab_host games
# The first card's top-left corner is its lightest orange (deepened so its white
# texts read, #fa9447 before): where it ends on the left.
card_left() {
    screenshot "$1"
    local box
    box=$(convert "$OUT/$1.png" -fuzz 6% -fill black +opaque "#a04607" -format "%@" info:)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || { why="no card: $box"; return 1; }
    LEFT=${BASH_REMATCH[3]} TOP=${BASH_REMATCH[4]}
}
poll 30 card_left games_page || fail "$why"
rest=$LEFT
xdotool mousemove "$((LEFT + 120))" "$((TOP + 60))"
lifted() { card_left games_page_hover && [ "$LEFT" -lt "$((rest - 1))" ] || { why="the card did not grow: left $LEFT, $rest at rest"; return 1; }; }
poll 30 lifted || fail "$why"
echo "ok"
