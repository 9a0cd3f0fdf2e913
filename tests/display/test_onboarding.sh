# A new user's first run: in a fresh home the introduction comes up a second
# after the start, 580 x 540, on every desktop, with a title bar but no
# close button, and a close request from the window manager leaves it up.
# Its seven pages are stepped through with Return (the name typed on the
# first), each screenshot; «Готово» ends it, "onboarded" is stored and the
# cat window opens; then its guide and about pages. The screenshots are
# there to be looked at: intro-0.png … intro-6.png, after-intro.png,
# guide.png, about.png.
here=$(dirname "$0")
source "$here/harness.sh" "$@"

start_display 1920x1080
started=${EPOCHREALTIME/./}
start_new_user_app
intro_shown() {
    intro=""
    local w
    for w in $(xdotool search --onlyvisible --name '^Kestrova$' 2>/dev/null); do
        [[ $(geometry "$w") =~ ,580x540$ ]] && intro=$w
    done
    [ -n "$intro" ]
}
poll 60 intro_shown || fail "no introduction window on screen"
elapsed=$(((${EPOCHREALTIME/./} - started) / 1000))
[ "$elapsed" -ge 1000 ] || fail "the introduction came up ${elapsed} ms after the start, before its second"
echo "introduction after ${elapsed} ms"

# The window manager offers no close (openbox reads Qt's hints) and a close
# request is refused; it is on every desktop.
frame=$(xprop -id "$intro" _NET_WM_ALLOWED_ACTIONS)
[[ $frame == *_NET_WM_ACTION_MOVE* ]] || fail "the window manager does not manage the introduction: $frame"
[[ $frame != *_NET_WM_ACTION_CLOSE* ]] || fail "the introduction can be closed from its title bar: $frame"
xprop -id "$intro" _NET_WM_STATE | grep -q _NET_WM_STATE_STICKY || fail "the introduction is not on every desktop"
wmctrl -i -c "$intro"
poll 3 false || true
intro_shown || fail "a close request from the window manager closed the introduction"

read -r ix iy < <(geometry "$intro" | awk -F, '{print $1, $2}')
page_shot() { import -window root -crop "580x540+$ix+$iy" +repage "$OUT/intro-$1.png"; }
# page_changed N: the window's picture differs from page N-1's.
page_changed() {
    page_shot "$1"
    ! same "intro-$(($1 - 1)).png" "intro-$1.png"
}
xdotool windowactivate --sync "$intro" 2>/dev/null || true
xdotool type --delay 60 "Pushok"
poll 10 false || true
page_shot 0
for page in 1 2 3 4 5 6; do
    xdotool key Return
    poll 20 page_changed "$page" || fail "Return did not turn to page $page"
done
xdotool key Return
intro_gone() { ! intro_shown; }
poll 30 intro_gone || fail "«Готово» did not end the introduction"
stored() { grep -q '"onboarded": {"bool": true}' "$(defaults_file)" && grep -q '"setting.catName": {"string": "Pushok"}' "$(defaults_file)"; }
poll 30 stored || fail "the name and \"onboarded\" were not stored: $(cat "$(defaults_file)")"

# The cat window, titled with the new name, opens by itself.
poll 30 named Pushok || fail "no cat window after the introduction"
cat_window=$window
read -r wx wy < <(geometry "$cat_window" | awk -F, '{print $1, $2}')
cat_shot() { import -window root -crop "860x600+$wx+$wy" +repage "$OUT/$1.png"; }
poll 5 false || true
cat_shot after-intro
# The guide and the about page, from the sidebar's «Справка» rows.
sidebar_to() {
    xdotool mousemove $((wx + 100)) $((wy + $1)) click 1
    poll 20 page_drawn "$2" || fail "the $2 page did not show"
}
page_drawn() {
    cat_shot "$1"
    ! same after-intro.png "$1.png"
}
sidebar_to 438 guide
sidebar_to 468 about
