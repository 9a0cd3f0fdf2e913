# The user's stored data as the app keeps it on a real disk: the data, config
# and state folders an older build left open are closed to others at start
# and what is written there is the owner's alone; a settings file with a stray
# comma and a stray byte loses nothing; a shelf too long to load whole is said once; on a full
# disk a clipboard copy is told in the cat's bubble («не могу сохранить: диск
# заполнен») and, once there is room, saved at quit. The full disk needs root
# to mount a small tmpfs.
here=$(dirname "$0")
source "$here/harness.sh" "$@"
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: mounting a small tmpfs for the data folder needs root"
    exit 0
fi
start_display
data="$XDG_DATA_HOME/Kestrova"
history="$data/ClipHistory/history.json"
mkdir -p "$data"
mount -t tmpfs -o size=256k,mode=0755 tmpfs "$data" || { echo "skipped: no tmpfs could be mounted"; exit 0; }
trap 'cleanup; umount "$data" 2>/dev/null || true' EXIT
echo '[]' >"$data/notes.json"
chmod 0644 "$data/notes.json"
state="$XDG_STATE_HOME/Kestrova" config="$XDG_CONFIG_HOME/Kestrova"
mkdir -p "$state" && echo old >"$state/kestrova.log" && chmod 0755 "$state" && chmod 0644 "$state/kestrova.log"
# More than the shelf loads at a start: 250 pinned texts of a minute ago.
added=$(($(date +%s) - 978307200 - 60))
{
    printf '['
    for i in $(seq 1 250); do
        [ "$i" -gt 1 ] && printf ','
        printf '{"id":"00000000-0000-4000-8000-%012d","kind":"text","name":"","text":"запись %d","added":%d,"pinned":true}' \
            "$i" "$i" "$added"
    done
    printf ']'
} >"$data/shelf.json"

mode() { stat -c %a "$1"; }
stored() { [ -f "$history" ] && grep -q -- "$1" "$history"; }

# A trailing comma, as a hand edit leaves it, and a stray byte before a member.
start_app_tongue_out $'"setting.catName": {"string": "Барсик"}, \x01"setting.clipboardPersist": {"bool": true},'
[ "$(mode "$data")" = 700 ] || fail "the data folder is $(mode "$data"), not 700"
[ "$(mode "$data/notes.json")" = 600 ] || fail "notes.json an older build left is $(mode "$data/notes.json"), not 600"
for private in "$config" "$state"; do
    [ "$(mode "$private")" = 700 ] || fail "$private is $(mode "$private"), not 700"
done
for private in "$config/defaults.json" "$state/kestrova.log"; do
    [ "$(mode "$private")" = 600 ] || fail "$private is $(mode "$private"), not 600"
done
for key in '"onboarded"' '"setting.clipboardPersist"' '"Барсик"'; do
    grep -q "$key" "$config/defaults.json" || fail "the settings lost $key to a stray comma or byte: $(cat "$config/defaults.json")"
done
grep -q ',[[:space:]]*}[[:space:]]*$' "$config/defaults.json" && fail "the stray comma was not mended"
grep -q $'\x01' "$config/defaults.json" && fail "the stray byte was not mended"
ls "$config"/defaults.json.unreadable-* >/dev/null 2>&1 || fail "the file as it was is not kept aside"
wait_for_log '\[speech\] «на полке первые 200, ещё 50 — в копии»'
screenshot shelf_cut
grep -q "не загружено сверх 200: 50 — копия в $data/shelf.json.unreadable-" "$OUT/app.out" ||
    fail "standard error does not say where the shelf's rest is"

printf '%s' 'пароль123' | xclip -selection clipboard
poll 30 stored '"text":"пароль123"' || fail "the first copy was not saved"
[ "$(mode "$history")" = 600 ] || fail "history.json is $(mode "$history"), not 600"
[ "$(mode "$data/ClipHistory")" = 700 ] || fail "ClipHistory is $(mode "$data/ClipHistory"), not 700"

head -c 1M /dev/zero >"$data/.filler" 2>/dev/null || true
printf '%s' 'купить молоко' | xclip -selection clipboard
wait_for_log '\[speech\] «не могу сохранить: диск заполнен»'
screenshot full_disk
grep -q 'не могу сохранить: диск заполнен' "$OUT/app.out" || fail "nothing said on standard error"
stored 'купить молоко' && fail "a save on a full disk went through"

rm -f "$data/.filler"
kill -TERM "$APP_PID"
wait_for_exit "$APP_PID"
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after SIGTERM"
stored '"text":"купить молоко"' || fail "the copy made on the full disk was not saved at quit: $(cat "$history")"
[ "$(grep -c 'не могу сохранить' "$LOG")" -eq 2 ] || fail "not told exactly once (log and speech): $(grep 'не могу сохранить' "$LOG")"
[ "$(grep -c '\[speech\] «на полке первые 200' "$LOG")" -eq 1 ] || fail "the shelf's cut not said exactly once"
echo "ok"
