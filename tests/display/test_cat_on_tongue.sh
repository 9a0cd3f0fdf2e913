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
    "setting.yarn": {"bool": true}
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
sleep 0.5
[ "$(geometry "$panel")" = "860,0,200x62" ] || fail "the tongue is at $(geometry "$panel"), expected 860,0,200x62"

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

# The tongue is black over the blue desktop (its rounded corners show black
# too: Xvfb has no compositor).
[ "$(pixel second 860 0)" = "000000" ] || fail "no tongue at the notch's corner: $(pixel second 860 0)"
[ "$(pixel second 959 61)" = "000000" ] || fail "no tongue below the cat"
[ "$(pixel second 1061 30)" = "3B6EA8" ] || fail "the tongue is wider than the notch"
# The cat (and its crown) in the middle, a box bed on the right, the yarn ball on the left.
cat=$(convert "$OUT/second_tongue.png" -crop 64x62+68+0 +repage "$OUT/cat.png" && coloured cat.png)
[ "$cat" -ge 150 ] || fail "only $cat coloured pixels where the cat sits"
bed=$(convert "$OUT/second_tongue.png" -crop 56x16+134+45 +repage "$OUT/bed.png" && coloured bed.png)
[ "$bed" -ge 300 ] || fail "only $bed coloured pixels where the bed stands"
ball=$(convert "$OUT/second_tongue.png" -crop 12x12+36+47 +repage "$OUT/ball.png" && coloured ball.png)
[ "$ball" -ge 40 ] || fail "only $ball coloured pixels where the yarn ball lies"
# The ball's rows begin "..KKK.": its outline colour two squares in.
[ "$(pixel second 900 47)" = "222034" ] || fail "the yarn ball's outline is $(pixel second 900 47)"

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
wait_for_log '\[tongue\] прячется' 10
# Three seconds after the cat came to rest, by the log's clock: the start line
# comes a little before the cat is made.
seconds() { awk -v p="$1" '$0 ~ p { split($1, t, ":"); print t[1] * 3600 + t[2] * 60 + t[3]; exit }' "$LOG"; }
delay=$(awk -v a="$(seconds '\\[start\\] === ')" -v b="$(seconds '\\[tongue\\] прячется')" 'BEGIN { print b - a }')
awk -v d="$delay" 'BEGIN { exit !(d >= 3.0 && d < 4.5) }' || fail "the tongue tucked away $delay s after the start"
sleep 0.6
[ "$(geometry "$panel")" = "860,0,200x24" ] || fail "the tucked tongue is at $(geometry "$panel"), expected the notch"
xprop -id "$panel" _NET_WM_WINDOW_OPACITY | grep -q '= 0$' || fail "the tucked panel is not transparent: $(xprop -id "$panel" _NET_WM_WINDOW_OPACITY)"
screenshot tucked
tongue tucked
echo "ok"
