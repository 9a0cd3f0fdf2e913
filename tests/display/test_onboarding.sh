# A new user's first run: in a fresh home the introduction comes up a second
# after the start, 580 x 540, on every desktop, with a title bar but no
# close button, and a close request from the window manager leaves it up.
# Meanwhile the welcome gift shows: the yarn ball on the tongue, the gift's
# line and then the day's first visit, each in its own bubble. Its seven pages are stepped through with Return (the name typed on the
# first), each screenshot; «Готово» ends it, "onboarded" is stored and the
# cat window opens; then its guide and about pages. The screenshots are
# there to be looked at: intro-0.png … intro-6.png, after-intro.png,
# guide.png, about.png, permissions.png (the tray and services rows from
# the bus answers, which come after the page is built), and gift_2x.png and
# visit_2x.png (the welcome gift's lines, the yarn ball on the tongue).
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

# The welcome gift in this very launch, though the tongue was about to tuck
# itself away: the yarn ball lies on the tongue while the cat says so, and
# the day's first visit is said after it, not over it.
wait_for_log '\[speech\] «подарок: клубок!»'
poll 20 bubble_drawn gift 50 || fail "$why"
# The visit's bubble follows the gift's by little more than its 3 s: it is
# caught before the gift's picture is looked at again.
wait_for_log '\[speech\] «+3 монеты»'
poll 20 bubble_drawn visit 50 || fail "$why"
# The ball's two reds on the tongue.
ball=$(convert "$OUT/gift.png" -crop 200x62+860+0 +repage txt:- | grep -c -E '#(EC5A82|C83260)') || true
[ "$ball" -ge 8 ] || fail "no yarn ball on the tongue ($ball pixels of its reds)"
grep -o '\[speech\] «[^»]*»' "$LOG" | head -n 2 | tr '\n' '|' | grep -qx '\[speech\] «подарок: клубок!»|\[speech\] «+3 монеты»|' ||
    fail "the gift and the visit were not said one after the other: $(grep '\[speech\]' "$LOG")"

# No close button: the Motif hints a window manager reads give moving and
# resizing but not closing (openbox keeps its close button whatever the
# hints say, so here the close request itself is tried: it is refused).
# On every desktop.
read -r fx fy < <(geometry "$intro" | awk -F, '{print $1, $2}')
# centred X Y WIDTH HEIGHT: the window's middle within a title bar of the
# screen's (no panel here: the work area is the whole 1920 × 1080).
centred() {
    local dx=$(($1 + $3 / 2 - 960)) dy=$(($2 + $4 / 2 - 540))
    (( dx * dx <= 900 && dy * dy <= 900 ))
}
centred "$fx" "$fy" 580 540 || fail "the introduction is not centred on the screen: $(geometry "$intro")"
hints=$(xprop -id "$intro" _MOTIF_WM_HINTS)
[[ $hints =~ =\ (0x[0-9a-f]+),\ (0x[0-9a-f]+), ]] || fail "the introduction has no Motif hints: $hints"
(( BASH_REMATCH[1] & 1 )) || fail "the Motif hints leave the functions to the window manager: $hints"
(( (BASH_REMATCH[2] & 0x21) == 0 )) || fail "the Motif hints offer closing: $hints"
xprop -id "$intro" _NET_WM_DESKTOP | grep -q "= 4294967295$" || fail "the introduction is not on every desktop: $(xprop -id "$intro" _NET_WM_DESKTOP _NET_WM_STATE)"
wmctrl -i -c "$intro"
# Refused: still there a moment later (a close would unmap it at once).
poll 2 false || true
intro_shown || fail "a close request from the window manager closed the introduction"
import -window root -crop "600x580+$((fx - 10))+$((fy - 30))" +repage "$OUT/intro-framed.png"

read -r ix iy < <(geometry "$intro" | awk -F, '{print $1, $2}')
page_shot() { import -window root -crop "580x540+$ix+$iy" +repage "$OUT/intro-$1.png"; }
# page_changed N: the bar under the pages (its dots) differs from page N-1's;
# the name field's blinking cursor above it does not count.
page_changed() {
    page_shot "$1"
    convert "$OUT/intro-$(($1 - 1)).png" -crop 580x60+0+480 +repage "$OUT/bar-before.png"
    convert "$OUT/intro-$1.png" -crop 580x60+0+480 +repage "$OUT/bar-after.png"
    ! same bar-before.png bar-after.png
}
xdotool windowactivate --sync "$intro" 2>/dev/null || true
page_shot untyped
xdotool type --delay 60 "Pushok"
typed() {
    page_shot 0
    ! same intro-untyped.png intro-0.png
}
poll 20 typed || fail "the name field did not take the typed name"
for page in 1 2 3 4 5 6; do
    xdotool key Return
    poll 20 page_changed "$page" || fail "Return did not turn to page $page"
done
xdotool key Return
intro_gone() { ! intro_shown; }
poll 30 intro_gone || fail "«Готово» did not end the introduction"
stored() {
    local json
    json=$(tr -d ' \n' <"$(defaults_file)")
    [[ $json == *'"onboarded":{"bool":true}'* && $json == *'"setting.catName":{"string":"Pushok"}'* ]]
}
poll 30 stored || fail "the name and \"onboarded\" were not stored: $(cat "$(defaults_file)")"

# The cat window, titled with the new name, opens by itself.
poll 30 named Pushok || fail "no cat window after the introduction"
cat_window=$window
read -r wx wy < <(geometry "$cat_window" | awk -F, '{print $1, $2}')
centred "$wx" "$wy" 860 600 || fail "the cat window is not centred on the screen: $(geometry "$cat_window")"
cat_shot() { import -window root -crop "860x600+$wx+$wy" +repage "$OUT/$1.png"; }
# Once drawn: two pictures in a row alike.
settled() {
    cat_shot after-intro-next
    same after-intro.png after-intro-next.png && return
    mv "$OUT/after-intro-next.png" "$OUT/after-intro.png"
    return 1
}
cat_shot after-intro
poll 10 settled || true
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
sidebar_to 380 permissions
# Once the bus has answered: its rows filled in, two pictures in a row alike.
answered() {
    cat_shot permissions-next
    same permissions.png permissions-next.png && return
    mv "$OUT/permissions-next.png" "$OUT/permissions.png"
    return 1
}
poll 10 answered || true
