# A hot key fires from anywhere with its modifiers, whatever the state of
# Caps Lock and Num Lock, and reports the layout's character of the key
# left of 1 as it is at the press; a combination can have only one owner,
# and unregistering gives it back.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
PROBE=${HOT_KEY_PROBE:?the hot key probe program}

start_display
setxkbmap -layout us

"$PROBE" >"$OUT/first.out" 2>&1 &
FIRST=$!
PIDS+=($FIRST)
wait_for_line "$OUT/first.out" '^registered 1$'

status=0
"$PROBE" >"$OUT/second.out" 2>&1 || status=$?
[ "$status" -eq 3 ] && grep -qx refused "$OUT/second.out" || fail "a taken combination was not refused: $(cat "$OUT/second.out")"

xdotool key ctrl+alt+v
wait_for_line "$OUT/first.out" '^release 1$'
grep -qx 'press 1 `' "$OUT/first.out" || fail "no press with the US character: $(cat "$OUT/first.out")"

xdotool key Caps_Lock
xdotool key ctrl+alt+v
xdotool key Caps_Lock
wait_for_count "$OUT/first.out" '^release 1$' 2
[ "$(grep -c '^press 1 `$' "$OUT/first.out")" -eq 2 ] || fail "no press with Caps Lock on: $(cat "$OUT/first.out")"

setxkbmap -layout ru
xdotool key Num_Lock
xdotool key ctrl+alt+Cyrillic_em
wait_for_line "$OUT/first.out" '^unregistered$'
grep -qx 'press 1 ё' "$OUT/first.out" || fail "no press with Num Lock on and the Russian character: $(cat "$OUT/first.out")"

# Given back: another owner can take it and gets the next press.
"$PROBE" >"$OUT/third.out" 2>&1 &
PIDS+=($!)
wait_for_line "$OUT/third.out" '^registered 1$'
xdotool key ctrl+alt+Cyrillic_em
wait_for_line "$OUT/third.out" '^release 1$'
grep -qx 'press 1 ё' "$OUT/third.out" || fail "the new owner missed the press: $(cat "$OUT/third.out")"
[ "$(grep -c '^press' "$OUT/first.out")" -eq 3 ] || fail "the first owner still got presses: $(cat "$OUT/first.out")"
kill -0 "$FIRST" || fail "the first probe died"
echo "ok"
