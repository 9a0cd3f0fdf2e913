# The coin economy on a real X server. First the key counter: key presses
# typed anywhere (xdotool, through XTest) are counted by XInput 2 raw events,
# never which keys. Then the cat window on its wardrobe page over a ledger
# holding 100 coins: its sidebar (a 4x crop shows the pixel icons, cells
# whole pixels), the coat grid, a tap on "Серый" asks before buying, Return
# buys (the day's first visit added 3: 53 left), and the card then reads "куплено" and is selected;
# "Белый" at 80 then brings the notice «Не хватает монет», wide enough for openbox to write
# its title whole.
# Then the settings pages, each shown whole (at its top and scrolled to its
# end): tricks, coins, character, reactions, sound; on the character page a
# real click switches walking off, which greys the walk pace without
# touching its stored value.
# The window comes from a probe over the real window and those pages.
# Then the settings pages in the app's own window, opened from the status
# menu, which a left click on the icon opens right over it: home, «Шторка»
# (top and scrolled to its end), «Управление» and «Разрешения»; then, with
# the menu open again, Ctrl+, turns the window to «Характер» and Ctrl+Q
# ends the app as «Выйти» does (settings_pages).
here=$(dirname "$0")
source "$here/harness.sh" "$@"
COUNTER=${KEY_COUNTER_PROBE:?the key counter probe program}
PROBE=${CAT_WINDOW_PROBE:?the cat window probe program}

start_display 1920x1080

# --- the key counter
mkfifo "$OUT/keys.in"
"$COUNTER" <"$OUT/keys.in" >"$OUT/keys.out" 2>"$OUT/keys.err" &
PIDS+=($!)
exec 4>"$OUT/keys.in"
wait_for_line "$OUT/keys.out" '^ready$' 60
echo count >&4
wait_for_count "$OUT/keys.out" '^[0-9][0-9]*$' 1
[ "$(tail -n 1 "$OUT/keys.out")" = 0 ] || fail "keys counted before any was typed: $(cat "$OUT/keys.out")"
xdotool key a b c shift+d Return
counted() {
    local n=$(($(grep -c '^[0-9][0-9]*$' "$OUT/keys.out") + 1))
    echo count >&4
    wait_for_count "$OUT/keys.out" '^[0-9][0-9]*$' "$n" 10
    why="counted $(tail -n 1 "$OUT/keys.out")"
    [ "$(tail -n 1 "$OUT/keys.out")" = 6 ]
}
# Shift+D is two key presses: six in all.
poll 20 counted || fail "the counter did not see six key presses: $why"
exec 4>&-

# --- the cat window
mkdir -p "$XDG_CONFIG_HOME/Kestrova"
cat >"$XDG_CONFIG_HOME/Kestrova/defaults.json" <<'JSON'
{"coins.balance": {"int": 100}, "coins.welcomed": {"bool": true}, "setting.catName": {"string": "Барсик"},
 "training.xp": {"int": 130}, "setting.walkPace": {"string": "rare"}}
JSON
mkfifo "$OUT/probe.in"
"$PROBE" <"$OUT/probe.in" >"$OUT/probe.out" 2>"$OUT/probe.err" &
PIDS+=($!)
exec 5>"$OUT/probe.in"
wait_for_line "$OUT/probe.out" '^card grayWhite ' 60
grep -q '^shown Барсик$' "$OUT/probe.out" || fail "the window is not titled with the cat's name: $(cat "$OUT/probe.out")"
window_shown() { window=$(xdotool search --onlyvisible --name '^Барсик$' 2>/dev/null | head -n 1) && [ -n "$window" ]; }
poll 30 window_shown || fail "no cat window on screen"
read -r wx wy ww wh < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}')
[ "$ww"x"$wh" = 860x600 ] || fail "the window is ${ww}x${wh}, not 860x600"
screenshot wardrobe
convert "$OUT/wardrobe.png" -crop "210x220+$wx+$wy" +repage -filter point -resize 400% "$OUT/sidebar-4x.png"
convert "$OUT/wardrobe.png" -crop "650x600+$((wx + 210))+$wy" +repage "$OUT/grids.png"

# Tap "Серый": the question, then "Купить" by Return.
read -r _ _ cx cy < <(grep '^card gray ' "$OUT/probe.out")
xdotool mousemove "$cx" "$cy" click 1
alert_shown() { xdotool search --onlyvisible --name '^Купить «Серый» за 50 монет\?$' >/dev/null 2>&1; }
poll 30 alert_shown || fail "no purchase question after the tap"
screenshot alert
xdotool key Return
poll 30 has_lines "$OUT/probe.out" '^skin$' 1 || fail "the coat was not worn after the purchase"
echo balance >&5
wait_for_line "$OUT/probe.out" '^balance ' 30
grep -q "^balance 53$" "$OUT/probe.out" || fail "the purchase did not take 50 of the 103 coins: $(grep '^balance' "$OUT/probe.out")"
# The card redraws as bought and selected.
grid_changed() {
    screenshot bought
    convert "$OUT/bought.png" -crop "650x600+$((wx + 210))+$wy" +repage "$OUT/grids-bought.png"
    ! same grids.png grids-bought.png
}
poll 20 grid_changed || fail "the coat grid did not change after the purchase"

# «Белый» at 80 with 53 left: the notice, as wide as its title needs in the
# window manager's bar (a 192-px box had it cut to «Не хв… онет»).
read -r _ _ cx cy < <(grep '^card white ' "$OUT/probe.out")
xdotool mousemove "$cx" "$cy" click 1
notice_shown() { notice=$(xdotool search --onlyvisible --name '^Не хватает монет$' 2>/dev/null | head -n 1) && [ -n "$notice" ]; }
poll 30 notice_shown || fail "no notice after a tap on a coat the coins do not cover"
[[ $(geometry "$notice") =~ ,([0-9]+)x ]] && [ "${BASH_REMATCH[1]}" -ge 240 ] ||
    fail "the notice is $(geometry "$notice"): too narrow for its title"
screenshot notice
xdotool key Return
poll 30 eval '! notice_shown' || fail "Return did not close the notice"

# --- the settings pages
ask() { # ask COMMAND PATTERN: sends COMMAND and waits for one more line matching PATTERN
    local n=$(($(grep -c -- "$2" "$OUT/probe.out") + 1))
    echo "$1" >&5
    wait_for_count "$OUT/probe.out" "$2" "$n" 30
}
page_shot() {
    screenshot "$1-screen"
    convert "$OUT/$1-screen.png" -crop "650x600+$((wx + 210))+$wy" +repage "$OUT/$1.png"
    rm "$OUT/$1-screen.png"
}
previous=grids-bought.png
for page in tricks coins character reactions sound; do
    ask "page $page" "^page $page\$"
    page_shot "page-$page"
    same "$previous" "page-$page.png" && fail "the window did not change to the $page page"
    ask bottom '^bottom$'
    page_shot "page-$page-end"
    previous=page-$page.png
done

ask "page character" '^page character$'
ask "state setting.walkPace" '^state setting.walkPace '
[ "$(grep '^state setting.walkPace ' "$OUT/probe.out" | tail -n 1)" = "state setting.walkPace Редко enabled" ] ||
    fail "the stored walk pace is not shown: $(grep '^state' "$OUT/probe.out")"
ask "where setting.walks" '^at setting.walks '
read -r _ _ tx ty < <(grep '^at setting.walks ' "$OUT/probe.out" | tail -n 1)
xdotool mousemove "$tx" "$ty" click 1
greyed() {
    ask "state setting.walkPace" '^state setting.walkPace '
    why=$(grep '^state setting.walkPace ' "$OUT/probe.out" | tail -n 1)
    [ "$why" = "state setting.walkPace Редко greyed" ]
}
poll 20 greyed || fail "walking off did not grey the walk pace: $why"
ask "get setting.walks" '^value setting.walks '
ask "get setting.walkPace" '^value setting.walkPace '
grep -q '^value setting.walks false$' "$OUT/probe.out" || fail "the click did not store walking off"
grep -q '^value setting.walkPace rare$' "$OUT/probe.out" || fail "greying changed the stored walk pace"
page_shot page-character-walks-off
echo quit >&5

# settings_pages: the real app in a tray, its status menu's first item (the
# cat's line) opens the cat window on the home page; sidebar clicks show the
# notch, controls and permissions pages. Each page must draw something new.
settings_pages() {
    start_tray
    start_app
    wait_for_log '\[start\] === Kestrova '
    poll 60 tray_icon || fail "$why"
    # The status menu: the app's window that is no icon, overlay or cat
    # window; its place in MX, MY, MW, MH.
    menu_shown() {
        local w
        for w in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
            [ "$w" != "$icon" ] && [ "$w" != "${window:-}" ] &&
                ! xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_UTILITY &&
                [[ $(geometry "$w") =~ ^([0-9]+),([0-9]+),([0-9]+)x([0-9]+)$ ]] &&
                { MX=${BASH_REMATCH[1]} MY=${BASH_REMATCH[2]} MW=${BASH_REMATCH[3]} MH=${BASH_REMATCH[4]}; return 0; }
        done
        why="no status menu on screen"
        return 1
    }
    # left_click_menu: the menu from a left click on the icon (three tries:
    # a busy machine can lose a click on an icon the tray has just taken).
    left_click_menu() {
        local try
        for try in 1 2 3; do
            xdotool mousemove --window "$icon" 10 15 click 1
            poll 10 menu_shown && return 0
        done
        fail "a left click on the icon: $why"
    }
    left_click_menu
    screenshot status_menu_left_click
    [[ $(geometry "$icon") =~ ^([0-9]+),([0-9]+),([0-9]+)x ]] || fail "no icon geometry"
    local ix=${BASH_REMATCH[1]} iy=${BASH_REMATCH[2]} iw=${BASH_REMATCH[3]}
    # Over the icon in this bottom tray, over its columns, whole on the screen.
    [ $((MY + MH)) -le "$iy" ] && [ $((MY + MH)) -ge $((iy - 8)) ] && [ "$MX" -le "$ix" ] &&
        [ $((MX + MW)) -ge $((ix + iw)) ] && [ $((MX + MW)) -le 1920 ] ||
        fail "the menu is at $MX,$MY ${MW}x$MH, the icon at $(geometry "$icon")"
    xdotool key Down Return
    app_window() { window=$(xdotool search --onlyvisible --name '^Барсик$' 2>/dev/null | head -n 1) && [ -n "$window" ]; }
    poll 30 app_window || fail "the status menu's cat line opened no cat window"
    read -r wx wy ww wh < <(xwininfo -id "$window" |
        awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}')
    [ "$ww"x"$wh" = 860x600 ] || fail "the app's cat window is ${ww}x${wh}, not 860x600"
    local previous=""
    # page_shot NAME: the window's page (right of the sidebar) once it differs from the last one shot.
    page_shot() {
        local name=$1
        page_drawn() {
            screenshot "$name-screen"
            convert "$OUT/$name-screen.png" -crop "860x600+$wx+$wy" +repage "$OUT/$name.png"
            [ -z "$previous" ] || ! same "$previous.png" "$name.png"
        }
        poll 20 page_drawn || fail "$name: the page did not change"
        previous=$name
    }
    page_shot home
    # Sidebar rows: 10 points inset, a 28-point header per section, 30 a row.
    xdotool mousemove $((wx + 100)) $((wy + 320)) click 1
    page_shot notch
    xdotool mousemove $((wx + 500)) $((wy + 300))
    for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do xdotool click 5; done
    page_shot notch-end
    xdotool mousemove $((wx + 100)) $((wy + 350)) click 1
    page_shot controls
    xdotool mousemove $((wx + 500)) $((wy + 300))
    for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do xdotool click 5; done
    page_shot controls-end
    xdotool mousemove $((wx + 100)) $((wy + 380)) click 1
    page_shot permissions

    # menu_key KEY CHECK: KEY with the menu from a left click open, until
    # CHECK holds (three tries: the key may come before the menu holds the
    # keyboard; a menu still open then goes with Escape).
    menu_key() {
        local try
        for try in 1 2 3; do
            left_click_menu
            xdotool key "$1"
            poll 10 "$2" && return 0
            ! menu_shown || xdotool key Escape
        done
        fail "$1 with the status menu open: $why"
    }
    # The selected sidebar row's colour, taken where «Разрешения» was
    # clicked; «Характер» is five rows up.
    local selected
    selected=$(convert "$OUT/permissions.png" -crop 1x1+14+380 -format '#%[hex:u.p{0,0}]' info:)
    character_shown() {
        menu_shown && { why="the menu stays open"; return 1; }
        screenshot character-screen
        convert "$OUT/character-screen.png" -crop "860x600+$wx+$wy" +repage "$OUT/character.png"
        local up down
        up=$(count character "$selected" 150x16+14+222) down=$(count character "$selected" 150x16+14+372)
        [ "$up" -gt 1000 ] && [ "$down" -lt 100 ] ||
            { why="the window did not turn to «Характер» ($up and $down pixels of $selected)"; return 1; }
    }
    menu_key ctrl+comma character_shown
    app_ended() { ended "$APP_PID"; }
    menu_key ctrl+q app_ended
    wait_for_exit "$APP_PID" 30
    [ "$EXIT_STATUS" -eq 0 ] || fail "Ctrl+Q ended the app with $EXIT_STATUS"
    wait_for_log '\[start\] выход' 5
}
settings_pages
