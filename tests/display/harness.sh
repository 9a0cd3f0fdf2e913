# Shared by the display tests: a private Xvfb with openbox, a private home,
# the app started in it, and helpers to wait, look and take screenshots.
# Usage in a test: source harness.sh "$@"  (arguments: kestrova binary, output folder)
# Tests run side by side with the whole suite on small, busy machines: every
# wait polls against a deadline on the wall clock, never a fixed sleep, and
# the deadlines are generous; a check that passes waits for nothing.

set -euo pipefail
# Window names and log lines are Russian: xdotool matches a name only as
# text of the locale's encoding, so a login without a UTF-8 locale (POSIX,
# as `su -` gives on a machine that sets none) runs the tests in C.UTF-8.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
KESTROVA=$1
# Another copy of the suite may run beside this one on the same build (a
# second ctest): whoever holds the folder's lock has it, the other runs in a
# fresh folder beside it. X displays, buses and homes are per run already.
exec {out_lock}>>"$2.lock"
if flock -n "$out_lock"; then OUT=$2; else OUT=$(mktemp -d "$2.XXXXXX"); fi
rm -rf "$OUT"
mkdir -p "$OUT"
export HOME="$OUT/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$OUT/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
export LOG="$XDG_STATE_HOME/Kestrova/kestrova.log"
# ASan's leak report is for the unit tests; here the app's own exit matters.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

PIDS=()
cleanup() {
    # A process the test held still (SIGSTOP) ends too.
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null && kill -CONT "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    # What the screen showed then, for whoever reads the failure.
    [ -n "${DISPLAY:-}" ] && import -window root "$OUT/failed.png" 2>/dev/null && echo "screen: $OUT/failed.png" >&2
    [ -f "$LOG" ] && { echo "--- log:" >&2; cat "$LOG" >&2; }
    exit 1
}

# poll SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds; false once SECONDS have passed. COMMAND runs in this shell, so a
# check can leave its findings (and why it failed, in $why) in variables.
poll() {
    local up end
    # Counted on the machine's uptime: a wall clock set forward (a virtual
    # machine's clock catching up) would end every wait early.
    read -r up _ </proc/uptime
    end=$((10#${up/./} + $1 * 100))
    shift
    until "$@"; do
        read -r up _ </proc/uptime
        [ "$((10#${up/./}))" -lt "$end" ] || return 1
        sleep 0.1
    done
}

# at_hour H: a time zone where it is H o'clock now. Every test runs in the
# afternoon unless it asks for another hour, so no morning greeting or night
# line of the cat's comes up by the time of day the suite happens to run at.
at_hour() {
    local shift=$((($1 - 10#$(date -u +%H) + 36) % 24 - 12))
    if [ "$shift" -ge 0 ]; then export TZ="Etc/GMT-$shift"; else export TZ="Etc/GMT+$((-shift))"; fi
}
at_hour 15

# start_display [WIDTHxHEIGHT [XVFB_OPTION...]]: a fresh X server (its pid in
# XVFB_PID) and window manager (its pid in WM_PID).
start_display() {
    local size=${1:-1920x1080}
    [ $# -eq 0 ] || shift
    local fifo="$OUT/displayfd"
    local number server try
    # A server that has announced its number but does not answer, or a window
    # manager that could not open it (both seen with several displays starting
    # at once), is started again.
    for try in 1 2 3; do
        rm -f "$fifo"
        mkfifo "$fifo"
        Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$fifo" 2>"$OUT/xvfb.log" &
        server=$!
        PIDS+=($server)
        read -r -t 60 number <"$fifo" || fail "Xvfb did not start"
        export DISPLAY=":$number"
        XVFB_PID=$server
        if poll 10 answers; then
            openbox --sm-disable >"$OUT/openbox.log" 2>&1 &
            WM_PID=$!
            PIDS+=($WM_PID)
            # Until openbox owns the screen, so windows get managed from the start.
            poll 60 wm_settled && wm_running && break
        fi
        [ "$try" -lt 3 ] || fail "no X server with a window manager: $(cat "$OUT/xvfb.log" "$OUT/openbox.log" 2>/dev/null)"
        kill "$server" 2>/dev/null || true
    done
    # A session bus, as a desktop has one; without it a D-Bus client would
    # autolaunch a bus that outlives the test. Its socket is abstract: a killed
    # bus leaves no file, and the test's folder, whose path may hold spaces
    # and letters an address must escape and run past a socket name's 107
    # bytes, is no part of the address.
    local bus
    bus=$(dbus-daemon --session --fork --address="unix:abstract=kestrova-test-bus-$(mktemp -u XXXXXXXXXX)" \
        --print-address=1 --print-pid=1 2>"$OUT/dbus.log") ||
        fail "no session bus"
    export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    PIDS+=($(sed -n 2p <<<"$bus"))
}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# Running, or ended without opening the display.
wm_settled() { wm_running || ! kill -0 "$WM_PID" 2>/dev/null; }
answers() { xdpyinfo >/dev/null 2>&1; }

# start_tray: an XEmbed tray (trayer, no StatusNotifierItem watcher) 32 high
# at the bottom right of the screen, as start_display sized it.
start_tray() {
    trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 32 \
        --SetDockType true >"$OUT/trayer.log" 2>&1 &
    PIDS+=($!)
}
# tray_icon: the app's icon in that tray; its window id in $icon.
tray_icon() {
    icon=""
    local w height=$(xdpyinfo | awk '/dimensions:/{split($2, d, "x"); print d[2]}')
    for w in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
        [[ $(geometry "$w") =~ ^[0-9]+,([0-9]+), ]] && [ "${BASH_REMATCH[1]}" -ge $((height - 32)) ] && icon=$w
    done
    [ -n "$icon" ] || { why="no status icon in the tray"; return 1; }
}
# tray_shot NAME: the icon as it is on screen, four times as large, as $OUT/NAME.png.
tray_shot() {
    screenshot tray
    local g=$(geometry "$icon")
    [[ $g =~ ^([0-9]+),([0-9]+),([0-9]+x[0-9]+)$ ]] || return 1
    convert "$OUT/tray.png" -crop "${BASH_REMATCH[3]}+${BASH_REMATCH[1]}+${BASH_REMATCH[2]}" +repage \
        -scale 400% "$OUT/$1.png"
}
# tray_pixels NAME FX: how many pixels of $OUT/NAME.png the fx expression picks.
tray_pixels() { convert "$OUT/$1.png" -fx "$2 ? 1 : 0" -format "%[fx:int(mean*w*h)]" info:; }
# ginger_icon: the icon is drawn, the ginger cat sitting (fur far redder than
# blue), not the stand-in head: until then a click may reach a window the tray
# is about to replace. A crop of it four times as large for the eye.
ginger_icon() {
    tray_shot tray_icon_4x || { why="no icon geometry"; return 1; }
    local reds=$(tray_pixels tray_icon_4x "r > b + 0.25")
    [ "$reds" -gt 200 ] || { why="no ginger fur in the icon ($reds pixels)"; return 1; }
}
# menus_open N: at least N of the app's menus show: its windows the window
# manager does not manage (a menu's), but the icon, the overlays and the
# icon's tooltip. The overlays are utility windows, wherever they lie: one
# showing meanwhile (the tongue coming out as a game closes, a bubble under
# it) is no menu; nor is a game's full-screen window still going as it
# closes, nor the tooltip the pointer resting on the icon brings up (counted,
# it passed for the menu before the menu held the keyboard, whose keys then
# went astray).
menus_open() {
    local w n=0
    for w in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
        [ "$w" != "$icon" ] &&
            ! xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -qE '_NET_WM_WINDOW_TYPE_(UTILITY|TOOLTIP)' &&
            xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && n=$((n + 1))
    done
    [ "$n" -ge "$1" ] || { why="$n menus open, not $1"; return 1; }
}
menus_closed() { ! menus_open 1; }
# status_menu [DOWNS]: the status menu opened from the icon and, with DOWNS,
# the submenu of the item that many keyboard steps down opened with Right.
# A busy machine can lose a click on an icon the tray has just taken, or the
# first keys before the menu holds the keyboard: the menu is closed and
# opened again, three times at most.
status_menu() {
    local try
    for try in 1 2 3; do
        xdotool mousemove --window "$icon" 10 15 click 3
        poll 10 menus_open 1 || continue
        [ -z "${1:-}" ] && return 0
        xdotool key $(printf 'Down %.0s' $(seq "$1")) Right
        poll 10 menus_open 2 && return 0
        xdotool key Escape Escape
        poll 30 menus_closed || fail "the status menu stays open"
    done
    fail "the status menu${1:+ and the item $1 steps down}: $why"
}

# open_game KIND DOWNS: the status menu, "Мини-игры" (the tenth item that
# takes the keyboard), then DOWNS items below the first game the build
# offers (the greyed ones are skipped).
open_game() {
    status_menu 10
    local i
    for ((i = 0; i < $2; i++)); do xdotool key Down; done
    xdotool key Return
    wait_for_log "\[game\] игра открыта: $1"
}

# start_compositor: a compositing manager (picom on X's own render extension),
# as desktops have one: the clear parts of an overlay show what lies below
# it, and its opacity counts. Its pid in COMPOSITOR_PID.
start_compositor() {
    picom --backend xrender --config /dev/null >"$OUT/picom.log" 2>&1 &
    COMPOSITOR_PID=$!
    PIDS+=($COMPOSITOR_PID)
    poll 30 compositing || fail "picom did not start: $(cat "$OUT/picom.log")"
}
compositing() { xdotool search --name '^picom$' >/dev/null 2>&1; }

# start_effects_probe: the desktop effects in the effects probe
# ($EFFECTS_PROBE), over a window of the desktop's blue that covers the
# screen; returns once that window shows. `send` gives it its commands.
start_effects_probe() {
    [ -x "${EFFECTS_PROBE:-}" ] || fail "no effects probe program at ${EFFECTS_PROBE:-}"
    mkfifo "$OUT/commands"
    "$EFFECTS_PROBE" <"$OUT/commands" >"$OUT/probe.out" 2>&1 &
    PIDS+=($!)
    exec 4>"$OUT/commands"
    wait_for_line "$OUT/probe.out" '^ready'
}
# send LINE: a command to the effects probe, once it has carried it out.
send() {
    echo "$*" >&4
    wait_for_line "$OUT/probe.out" "^done: $*"
}

# returning_user: the user has been through the introduction (unless the
# test stores "onboarded" itself), so it does not cover the screen; and
# unless the test tells the user's coin story itself (its own
# "coins.welcomed"), the user was welcomed and today's first visit is paid, so
# no gift or coin bubble comes before the lines the tests wait for.
returning_user() {
    local day
    day=$(date +%F)
    grep -qs '"onboarded"' "$(defaults_file)" || add_defaults '"onboarded": {"bool": true}'
    grep -qs '"coins\.welcomed"' "$(defaults_file)" && return
    add_defaults "\"coins.welcomed\": {\"bool\": true}, \"coins.visitDay\": {\"string\": \"$day\"}, \"coins.day\": {\"string\": \"$day\"}"
}
defaults_file() { echo "$XDG_CONFIG_HOME/Kestrova/defaults.json"; }
# add_defaults MEMBERS: more stored settings (JSON members) in the defaults file.
add_defaults() {
    local file
    file=$(defaults_file)
    mkdir -p "${file%/*}"
    if grep -qs '"' "$file"; then
        sed -i "0,/{/s//{$1, /" "$file"
    else
        echo "{$1}" >"$file"
    fi
}

# launch_app: the real binary in the background with the settings the home
# holds; its pid in APP_PID.
launch_app() {
    # Emptied before the fork: the child's own redirection comes later, and a
    # wait on app.out could meet the last run's lines.
    : >"$OUT/app.out"
    "$KESTROVA" >>"$OUT/app.out" 2>&1 &
    APP_PID=$!
    PIDS+=($APP_PID)
}

# start_new_user_app: the real binary in a fresh home, as a new user who
# has not seen the introduction; its pid in APP_PID.
start_new_user_app() { launch_app; }

# start_app: the real binary in the background, as a returning user; its pid
# in APP_PID.
start_app() {
    returning_user
    launch_app
}

# start_app_tongue_out [MEMBERS]: the app with its tongue always out, so the
# panel keeps its open frame however slow the start (MEMBERS: more stored
# settings, as JSON members); returns once the panel hangs open at the top
# centre of a 1920-point-wide screen, its window id in $panel.
start_app_tongue_out() {
    mkdir -p "$XDG_CONFIG_HOME/Kestrova"
    echo "{\"tongueMode\": {\"string\": \"always\"}${1:+, $1}}" >"$XDG_CONFIG_HOME/Kestrova/defaults.json"
    start_app
    wait_for_log '\[start\] === Kestrova '
    find_panel
    wait_for_geometry "$panel" 860,0,200x62 "the panel"
}

# start_tab_host PAGE [WIDTHxHEIGHT]: the tab-host tool ($TAB_HOST) showing
# PAGE, its pid in HOST_PID and its output in $OUT/tab-host-PAGE.out; returns
# once its window is on screen, its id in $host. Given a size, also once the
# window manager has placed it at that size: its corner in X, Y and the page's
# own corner, inside the host's 14-point padding, in PX, PY (host_shot then
# takes the window).
start_tab_host() {
    "$TAB_HOST" "$1" >"$OUT/tab-host-$1.out" 2>&1 &
    HOST_PID=$!
    PIDS+=($HOST_PID)
    poll 60 host_shown "$1" || fail "no tab-host window for $1"
    [ -n "${2:-}" ] || return 0
    HOST_SIZE=$2
    poll 30 host_placed || fail "the tab-host window is $(geometry "$host"), expected $HOST_SIZE"
    PX=$((X + 14)) PY=$((Y + 14))
}
host_shown() { host=$(xdotool search --onlyvisible --name "^tab-host: $1\$" 2>/dev/null | head -n 1) && [ -n "$host" ]; }
host_placed() { [[ "$(geometry "$host")" =~ ^([0-9]+),([0-9]+),$HOST_SIZE$ ]] && X=${BASH_REMATCH[1]} Y=${BASH_REMATCH[2]}; }

# host_shot NAME: the placed tab-host window as $OUT/NAME.png.
host_shot() { import -window root -crop "$HOST_SIZE+$X+$Y" +repage "$OUT/$1.png"; }

# wait_for_log PATTERN [SECONDS]: until the log has a line matching PATTERN.
wait_for_log() {
    wait_for_line "$LOG" "$1" "${2:-60}"
}

# wait_for_exit PID [SECONDS]: until the process has ended; its status in EXIT_STATUS.
wait_for_exit() {
    local pid=$1 seconds=${2:-60}
    poll "$seconds" ended "$pid" || fail "process $pid still running after ${seconds}s"
    EXIT_STATUS=0
    wait "$pid" || EXIT_STATUS=$?
}
ended() { ! kill -0 "$1" 2>/dev/null; }

# screenshot NAME: the whole screen as $OUT/NAME.png.
screenshot() {
    import -window root "$OUT/$1.png"
}

# frozen NAME CHECK: the app stands still while screenshot NAME is taken and
# CHECK looks at it, so a short phase (the countdown, a snake about to hit the
# wall) is caught however busy the machine is: between two looks the app runs
# for the poll's tenth of a second, and its game moves on by little more.
frozen() {
    local status=0
    kill -STOP "$APP_PID"
    screenshot "$1"
    "$2" "$1" || status=$?
    kill -CONT "$APP_PID"
    return $status
}

# count NAME COLOUR WxH+X+Y: pixels of exactly that colour in a part of a screenshot.
count() {
    convert "$OUT/$1.png" -crop "$3" +repage -fill black +opaque "$2" -fill white -opaque "$2" \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}

# wait_for_count FILE PATTERN COUNT [SECONDS]: until FILE has COUNT lines matching PATTERN.
wait_for_count() {
    local file=$1 pattern=$2 count=$3 seconds=${4:-60}
    poll "$seconds" has_lines "$file" "$pattern" "$count" ||
        fail "fewer than $count lines matching '$pattern' in $(basename "$file") within ${seconds}s: $(cat "$file" 2>/dev/null)"
}
has_lines() { [ -f "$1" ] && [ "$(grep -c -- "$2" "$1")" -ge "$3" ]; }

# wait_for_line FILE PATTERN [SECONDS]: until FILE has a line matching PATTERN.
wait_for_line() {
    wait_for_count "$1" "$2" 1 "${3:-60}"
}

# The notch panel and what shows on it.
# blue_desktop: paints the root window the blue that `coloured` leaves out,
# as a root pixmap (_XROOTPMAP_ID, which openbox names) that a compositor
# shows too, not black.
blue_desktop() {
    hsetroot -solid '#3b6ea8' >/dev/null
}

# find_panel: waits for the notch panel on screen; its window id in $panel.
find_panel() {
    poll 60 panel_shown || fail "no notch panel on screen"
}
panel_shown() {
    panel=$(top_windows | head -n 1)
    [ -n "$panel" ]
}
# top_windows: the app's windows on screen that hang from the top edge, one
# id a line: its notch panels, never a tray icon of the app.
top_windows() {
    local w
    for w in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
        [[ $(geometry "$w") =~ ^[0-9]+,0, ]] && echo "$w"
    done
}

# bubble_of HEIGHT: the app's bubble that high, hanging from the open
# tongue's bottom edge at 62; its id in $bubble, its left edge and width in
# $bx and $bw.
bubble_of() {
    local window
    for window in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
        [[ "$(geometry "$window")" =~ ^([0-9]+),60,([0-9]+)x$1$ ]] &&
            { bubble=$window bx=${BASH_REMATCH[1]} bw=${BASH_REMATCH[2]}; return 0; }
    done
    why="no bubble $1 points high under the tongue"
    return 1
}
# bubble_drawn NAME HEIGHT: that bubble drawn, its line written (the letters'
# smoothing gives many shades), in screenshot NAME; the tongue and the bubble
# cut out at 2× as NAME_2x.png, in the background: a bubble shows 3 s, and on
# a busy machine the next one may come while this one's picture is made.
bubble_drawn() {
    bubble_of "$2" || return 1
    screenshot "$1"
    local shades
    shades=$(convert "$OUT/$1.png" -crop "${bw}x$2+$bx+60" +repage -format '%k' info:)
    [ "$shades" -gt 20 ] || { why="nothing written in the bubble in $1 ($shades colours)"; return 1; }
    local left=$((bx < 860 ? bx : 860)) right=$((bx + bw > 1060 ? bx + bw : 1060))
    convert "$OUT/$1.png" -crop "$((right - left + 40))x$(($2 + 80))+$((left - 20))+0" +repage \
        -filter point -resize 200% "$OUT/$1_2x.png" &
}

# geometry WINDOW: x,y,WIDTHxHEIGHT on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x","y","w"x"h}'
}

# wait_for_geometry WINDOW X,Y,WIDTHxHEIGHT WHAT: until the window manager has
# put the window there (it frames, moves and resizes in its own time).
wait_for_geometry() {
    poll 30 at_geometry "$1" "$2" || fail "$3 is at $(geometry "$1"), expected $2"
}
at_geometry() { [ "$(geometry "$1")" = "$2" ]; }

# same FILE FILE: two pictures in $OUT have the same pixels.
same() { cmp -s <(convert "$OUT/$1" rgb:-) <(convert "$OUT/$2" rgb:-); }

# point_to X Y: the pointer to a point as a mouse takes it there. xdotool's
# mousemove warps the pointer, which no device reports as a movement: the
# last point of the way is a relative move.
point_to() { xdotool mousemove $(($1 - 1)) "$2" mousemove_relative 1 0; }

# bring_tongue_out: the pointer to the cat's place below the notch, and the
# tongue ($panel) out at its full height.
bring_tongue_out() {
    point_to 960 45
    wait_for_log '\[tongue\] выезжает'
    wait_for_geometry "$panel" 860,0,200x62 "the tongue that came out"
}

# open_xterm NAME GEOMETRY [OPTIONS...]: an xterm titled NAME, another
# application's window on the desktop; its window id in $window.
open_xterm() {
    xterm -title "$1" -geometry "$2" "${@:3}" &
    PIDS+=($!)
    poll 30 named "$1" || fail "no xterm $1 on screen"
}
named() { window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$window" ]; }

# The cat taken from the tongue (the notch panel in $panel) and thrown onto
# other windows, where it roams in a panel of its own.
# top_of WINDOW: the top of its frame (openbox's decoration included), in X coordinates.
top_of() {
    local y t
    y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/{print $NF}')
    t=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g' | awk '{print $3}')
    echo $((y - t))
}
# roaming: the roaming cat's panel (112 × 96) when shown, in $roam.
roaming() {
    roam=$(for w in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
        [ "$(geometry "$w" | cut -d, -f3)" = 112x96 ] && echo "$w"
    done | head -n 1) && [ -n "$roam" ]
}
gone() { ! roaming; }
# cat_at_home: the cat's middle on the tongue, found in a screenshot, in $cat_x.
cat_at_home() {
    screenshot strip
    # Inside the rounded corners, with the outlines blacked out: the cat's coat.
    convert "$OUT/strip.png" -crop 180x34+870+28 +repage -fuzz 6% -fill black -opaque '#222034' \
        "$OUT/strip_crop.png"
    local box w x
    box=$(convert "$OUT/strip_crop.png" -fuzz 8% -trim -format '%w %X' info: 2>/dev/null | tr -d '+')
    read -r w x <<<"$box"
    # Nothing drawn yet trims to one pixel.
    [ -n "${w:-}" ] && [ "$w" -ge 10 ] && [ "$w" -lt 80 ] || return 1
    cat_x=$((870 + x + w / 2))
}
# press_on_cat: the left button pressed with the pointer on the cat on the
# tongue. The cat strolls there, on a busy machine far enough between a look
# and a press to be missed: the app stands still from the last look to the
# press, and the pointer goes where that look found the cat.
press_on_cat() {
    cat_at_home || { why="no cat on the tongue"; return 1; }
    point_to "$cat_x" 45
    poll 10 takes_pointer "$panel" || { why="the notch panel does not take the pointer over the cat"; return 1; }
    local status=1
    kill -STOP "$APP_PID"
    why="no cat on the tongue"
    if cat_at_home; then
        point_to "$cat_x" 45
        why="the notch panel does not take the pointer over the cat"
        takes_pointer "$panel" && xdotool mousedown 1 && status=0
    fi
    kill -CONT "$APP_PID"
    return $status
}
# grab_and_drop X Y [CHECK]: takes the cat on the tongue and lets go of it,
# held still, at X Y: it falls from there. CHECK, polled, looks while the
# cat hangs there, which lasts as long as the button is down (a thrown cat
# stays on a window 8 to 15 s, which a busy machine needs for the rest).
grab_and_drop() {
    poll 30 press_on_cat || fail "$why"
    point_to "$cat_x" 200
    point_to "$1" "$2"
    grabs=$((${grabs:-0} + 1))
    wait_for_count "$LOG" '\[roam\] схватили кота' "$grabs" 10
    poll 10 roaming || fail "no panel for the carried cat"
    # Held still only once the app has seen the pointer there: the cat hangs
    # from it (its feet 44 points below), else a late look at the pointer
    # makes the way down one fast throw.
    poll 10 at_geometry "$roam" "$(($1 - 56)),$(($2 - 49)),112x96" ||
        fail "the carried cat's panel is at $(geometry "$roam"), not under the pointer at $1,$2"
    [ -z "${3:-}" ] || poll 30 "$3" || fail "$why"
    sleep 0.2 # held still: the throw's speed counts the last tenth of a second
    xdotool mouseup 1
}
# on_top WINDOW: the roaming panel stands on the window's top (feet 3 points up).
on_top() { [ "$(geometry "$roam" | cut -d, -f2)" = "$(($(top_of "$1") - 93))" ]; }
# point_at_cat: the pointer over the roaming cat, once its panel takes it.
point_at_cat() {
    poll 10 pointing_at_cat || fail "the roaming panel does not take the pointer over the cat"
}
# pointing_at_cat: the pointer to where the roaming cat is now (it walks
# along its window); whether its panel takes the pointer there.
pointing_at_cat() {
    local rx ry
    read -r rx ry < <(geometry "$roam" | awk -F, '{print $1, $2}')
    point_to $((rx + 56)) $((ry + 96 - 15))
    takes_pointer "$roam"
}
# double_click_home: a double click on the roaming cat, once its throw is
# over (0.6 s in which a click still belongs to the throw), calls it home.
double_click_home() {
    sleep 0.7
    point_at_cat
    xdotool click --repeat 2 --delay 120 1
}

# stacked_below LOWER UPPER: the window manager stacks window LOWER under UPPER.
stacked_below() {
    local order
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    local lower upper i=0
    for id in $order; do
        [ $((id)) -eq $(($1)) ] && lower=$i
        [ $((id)) -eq $(($2)) ] && upper=$i
        i=$((i + 1))
    done
    [ -n "${lower:-}" ] && [ -n "${upper:-}" ] && [ "$lower" -lt "$upper" ]
}

# pixel NAME X Y: the colour of a pixel of screenshot NAME, as RRGGBB.
pixel() { convert "$OUT/$1.png" -format "%[hex:p{$2,$3}]" info:; }

# ink_contrast SHOT WxH+X+Y: how a text in that part of $OUT/SHOT.png stands
# out, as WCAG counts contrast: its ink, the colour of at least four pixels
# that differs most from the commonest colour there (what is behind), against
# that colour. Prints "BACKGROUND INK RATIO", the ratio to two decimals.
ink_contrast() {
    convert "$OUT/$1.png" -crop "$2" +repage -depth 8 -format %c histogram:info:- |
        sed -E 's/^ *([0-9]+): *\( *([0-9.]+), *([0-9.]+), *([0-9.]+).*(#[0-9A-Fa-f]{6}).*/\1 \2 \3 \4 \5/' |
        awk 'function lin(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
            { n[NR] = $1; L[NR] = 0.2126 * lin($2) + 0.7152 * lin($3) + 0.0722 * lin($4); hex[NR] = $5
              if ($1 > most) { most = $1; bg = NR } }
            END { best = 1; ink = bg
                  for (i = 1; i <= NR; i++) {
                      hi = L[i] > L[bg] ? L[i] : L[bg]; lo = L[i] + L[bg] - hi
                      if (n[i] >= 4 && (hi + 0.05) / (lo + 0.05) > best) { best = (hi + 0.05) / (lo + 0.05); ink = i }
                  }
                  printf "%s %s %.2f\n", hex[bg], hex[ink], best }'
}

# coloured FILE: how many pixels of a picture in $OUT are neither black nor the desktop's blue.
coloured() {
    convert "$OUT/$1" -fill black -opaque "#3b6ea8" -fill white +opaque black -format "%[fx:int(mean*w*h+0.5)]" info:
}

# takes_pointer WINDOW: whether the window takes the pointer: the top-level
# window under it, found through the input shapes, is the window or the frame
# openbox put round it.
takes_pointer() {
    local under frame
    under=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
    frame=$(($(xwininfo -tree -id "$1" | awk '/Parent window id/{print $4}')))
    [ "$under" = "$1" ] || [ "$under" = "$frame" ]
}
