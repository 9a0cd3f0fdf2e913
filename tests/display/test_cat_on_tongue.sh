# The cat lives on the black tongue at the top centre of the screen: in its
# hat, with its bed and yarn ball, and alive (two screenshots a second apart
# differ within half a minute). In the automatic mode the idle cat's tongue
# tucks itself into the notch three seconds after the cat came to rest.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

start_display 1920x1080
blue_desktop

mkdir -p "$XDG_CONFIG_HOME/Kestrova"
cat >"$XDG_CONFIG_HOME/Kestrova/defaults.json" <<'JSON'
{
    "tongueMode": {"string": "always"},
    "setting.hat": {"string": "crown"},
    "setting.bed": {"string": "box"},
    "setting.yarn": {"bool": true},
    "coins.owned": {"strings": ["hat.crown", "bed.box", "toy.yarn"]}
}
JSON

# The tongue (the panel's 200 × 62 points at 860, 0) cut out, and at 4× for the eye.
tongue() {
    convert "$OUT/$1.png" -crop 200x62+860+0 +repage "$OUT/$1_tongue.png"
    convert "$OUT/$1_tongue.png" -filter point -resize 400% "$OUT/$1_tongue_4x.png"
}

start_app
wait_for_log '\[start\] === Kestrova '
find_panel
wait_for_geometry "$panel" 860,0,200x62 "the tongue"

# At home: the tongue black over the blue desktop (Xvfb has no compositor:
# the panel is cut to the shape it draws), the cat (and its crown) in the middle,
# a box bed on the right, the yarn ball on the left. The cat sits there for
# seconds after the start before it first gets up; the panel may be drawn a
# little after it shows, late on a busy machine.
at_home() {
    screenshot home
    tongue home
    local count
    [ "$(pixel home 860 0)" = "000000" ] || { why="no tongue at the notch's corner: $(pixel home 860 0)"; return 1; }
    [ "$(pixel home 959 61)" = "000000" ] || { why="no tongue below the cat"; return 1; }
    [ "$(pixel home 1061 30)" = "3B6EA8" ] || { why="the tongue is wider than the notch"; return 1; }
    count=$(convert "$OUT/home_tongue.png" -crop 64x62+68+0 +repage "$OUT/cat.png" && coloured cat.png)
    [ "$count" -ge 150 ] || { why="only $count coloured pixels where the cat sits"; return 1; }
    count=$(convert "$OUT/home_tongue.png" -crop 56x16+134+45 +repage "$OUT/bed.png" && coloured bed.png)
    [ "$count" -ge 300 ] || { why="only $count coloured pixels where the bed stands"; return 1; }
    count=$(convert "$OUT/home_tongue.png" -crop 12x12+36+47 +repage "$OUT/ball.png" && coloured ball.png)
    [ "$count" -ge 40 ] || { why="only $count coloured pixels where the yarn ball lies"; return 1; }
    # The ball's rows begin "..KKK.": its outline colour two squares in.
    [ "$(pixel home 900 47)" = "222034" ] || { why="the yarn ball's outline is $(pixel home 900 47)"; return 1; }
}
poll 30 at_home || fail "$why"

# The cat is alive: within half a minute two screenshots a second apart differ.
moved=""
for i in $(seq 30); do
    screenshot first
    sleep 1
    screenshot second
    tongue first
    tongue second
    if ! cmp -s <(convert "$OUT/first_tongue.png" rgb:-) <(convert "$OUT/second_tongue.png" rgb:-); then
        moved=$i
        break
    fi
done
[ -n "$moved" ] || fail "the cat did not move or change its frame in 30 pairs of screenshots"
echo "the cat moved in pair $moved"

kill -TERM "$APP_PID"
wait_for_exit "$APP_PID"

# The automatic mode: the tongue tucks itself into the notch and the panel fades out.
cat >"$XDG_CONFIG_HOME/Kestrova/defaults.json" <<'JSON'
{"tongueMode": {"string": "auto"}}
JSON
: >"$LOG"
start_app
wait_for_log '\[start\] === Kestrova '
find_panel
wait_for_log '\[tongue\] прячется'
# Three seconds after the cat came to rest, by the log's clock. The cat comes
# to rest as the panel is laid out: after the start line, and before the
# tongue's first paint, which comes however long a busy machine took to start
# (and whether or not a tray took the status icon).
seconds() { awk -v p="$1" '$0 ~ p { split($1, t, ":"); print t[1] * 3600 + t[2] * 60 + t[3]; exit }' "$LOG"; }
tucked=$(seconds '\\[tongue\\] прячется')
painted=$(seconds '\\[tongue\\] на экране')
[ -n "$tucked" ] && [ -n "$painted" ] || fail "no tuck or no first paint logged"
since_start=$(awk -v a="$(seconds '\\[start\\] === ')" -v b="$tucked" 'BEGIN { print b - a }')
since_painted=$(awk -v a="$painted" -v b="$tucked" 'BEGIN { print b - a }')
awk -v d="$since_start" 'BEGIN { exit !(d >= 3.0) }' || fail "the tongue tucked away $since_start s after the start"
awk -v d="$since_painted" 'BEGIN { exit !(d < 4.5) }' || fail "the tongue tucked away $since_painted s after it was first painted"
wait_for_geometry "$panel" 860,0,200x24 "the tucked tongue"
xprop -id "$panel" _NET_WM_WINDOW_OPACITY | grep -q '= 0$' || fail "the tucked panel is not transparent: $(xprop -id "$panel" _NET_WM_WINDOW_OPACITY)"
screenshot tucked
tongue tucked
echo "ok"
