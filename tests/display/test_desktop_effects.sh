# The desktop effects over an ordinary window under a compositing manager:
# the web hangs in the top-right corner, the paw signal lights a spot with a
# dark paw, the flame and the firework burn, all on the window's own blue
# where they are clear, and a click on any of them reaches the window below.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

start_display 1280x800
start_compositor
start_effects_probe

# drawn NAME X Y W H: takes screenshot NAME; in $count the pixels of the area
# (in screen pixels) that are neither the window's blue nor black.
drawn() {
    screenshot "$1"
    convert "$OUT/$1.png" -crop "$4x$5+$2+$3" +repage "$OUT/$1-area.png"
    count=$(coloured "$1-area.png")
}
# shows NAME X Y W H MIN: at least MIN of them.
shows() {
    drawn "$@"
    [ "$count" -ge "$6" ] || { why="$1: $count drawn pixels at $4x$5+$2+$3, expected $6"; return 1; }
}
# gone NAME X Y W H: none of them.
gone() {
    drawn "$@"
    [ "$count" -eq 0 ] || { why="$1: still $count drawn pixels at $4x$5+$2+$3"; return 1; }
}

# dark NAME X Y W H MIN: at least MIN dark pixels in that area of screenshot NAME.
dark() {
    local count
    count=$(convert "$OUT/$1.png" -crop "$4x$5+$2+$3" +repage -colorspace gray -threshold 30% -negate \
        -format "%[fx:int(mean*w*h+0.5)]" info:)
    [ "$count" -ge "$6" ] || { why="$1: $count dark pixels at $4x$5+$2+$3, expected $6"; return 1; }
}

# clicked_under X Y EFFECT: a click at X,Y reached the window below while EFFECT covered the point.
# A try whose click is not heard in time is tried again, and the click of
# either try that comes through counts: on a busy machine the first may come late.
clicks=0
clicked_under() {
    xdotool mousemove "$1" "$2" click 1
    poll 10 has_lines "$OUT/probe.out" '^click ' $((clicks + 1)) || { why="the window below got no click at $1,$2"; return 1; }
    clicks=$(grep -c '^click ' "$OUT/probe.out")
    local last
    last=$(grep '^click ' "$OUT/probe.out" | tail -n 1)
    [ "$last" = "click $1 $2 under $3" ] || { why="$last, expected it under the $3"; return 1; }
}

# The web: from the cat under the notch to the top-right corner, 200 points
# square. Its clear part shows the window (no compositor: black).
send web 640 30 right
web_shown() {
    shows web 1079 0 201 202 400 || return 1
    [ "$(pixel web 1100 180)" = "3B6EA8" ] || { why="the web's clear part is $(pixel web 1100 180)"; return 1; }
}
poll 20 web_shown || fail "$why"
poll 20 clicked_under 1250 20 web || fail "$why"
send clear
poll 20 gone web-gone 1079 0 201 202 || fail "$why"

# The paw signal: its spot 100 points in from the right and 70 below the top.
send paw 640 30 right
paw_shown() {
    shows paw 1100 0 160 160 3000 || return 1
    dark paw 1140 40 80 70 900
}
poll 20 paw_shown || fail "$why"
poll 20 clicked_under 1180 80 paw || fail "$why"
send clear
poll 20 gone paw-gone 600 0 680 160 || fail "$why"

# The fire: from a mouth at 300,400 to a target at 700,400, breathed again as each ends.
send fire 300 400 700 400
poll 20 shows fire 276 376 448 48 1500 || fail "$why"
poll 20 clicked_under 600 400 fire || fail "$why"

# The firework: a rocket from 640,500 bursting at 640,200, launched again as each ends.
send firework 640 500 640 200
wait_for_line "$OUT/probe.out" '^burst'
poll 20 shows firework 518 78 244 244 150 || fail "$why"
poll 20 clicked_under 640 200 firework || fail "$why"
echo "ok"
