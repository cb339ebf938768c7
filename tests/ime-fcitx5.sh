#!/usr/bin/env bash
# Chinese typed through the system's input method reaches the practice box: a private
# Xvfb server and D-Bus session, fcitx5 with Rime's Quick5 (速成) schema, and the tutor
# with Qt's fcitx5 front end. On the letter keys, xdotool types the Quick codes of 速
# and 成 (Y L and I S, each closed with the space bar, which takes the first
# candidate); "複 製" then copies the box, and the X clipboard must hold two Chinese
# characters, the input method's commits, and none of the letters typed.
# Then, with Rime still on, Ctrl+T enters training: three times Z (never the start of
# a Quick code) is typed, the keys framed red and blue on the screen are read off a
# screenshot and typed, and the next character comes; the learner's store must then
# hold the three tries, each Z and the code read off. The letters reach the trainer
# as keys, or nothing would be framed.
#
#   ime-fcitx5.sh PROGRAM OUT_DIR STORE_LISTER
#
# With QT_SCALE_FACTOR set the window is shown at that scale (clicks and screenshots
# follow it); TRAINING_TRIES (default 3) says how many tries to train.
#
# Needs the Debian packages of the real-window test (xvfb, xauth, xdotool, xclip) and
# fcitx5, fcitx5-frontend-qt6, fcitx5-rime, rime-data-quick5, dbus-daemon, dbus-bin.
set -euo pipefail

[ $# -eq 3 ] || {
    echo "usage: $0 PROGRAM OUT_DIR STORE_LISTER" >&2
    exit 2
}
program=$(realpath "$1")
out=$(realpath -m "$2")
lister=$(realpath "$3")

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if [ -z "${BREVIK_IME_INSIDE:-}" ]; then
    for tool in xvfb-run xauth xdotool xclip dbus-run-session dbus-send fcitx5 fcitx5-remote import convert; do
        command -v "$tool" >/dev/null || fail "$tool is missing (Debian packages xvfb, xauth, xdotool, xclip, " \
            "dbus-daemon, dbus-bin, fcitx5)"
    done
    plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
    [ -f "$plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so" ] ||
        fail "Qt 6 has no fcitx5 front end in $plugins (Debian package fcitx5-frontend-qt6)"
    if [ ! -f /usr/share/rime-data/quick5.schema.yaml ] || [ -z "$(ls /usr/lib/*/fcitx5/rime.so 2>/dev/null)" ]; then
        fail "no Rime Quick5 for fcitx5 (Debian packages fcitx5-rime, rime-data-quick5)"
    fi
    [ -x "$program" ] || fail "no program at $program"
    mkdir -p "$out"
    export BREVIK_IME_INSIDE=1
    exec timeout -k 5 170 xvfb-run -a -n $((200 + RANDOM % 700)) -e "$out/xvfb.log" -s "-screen 0 1280x1100x24" \
        dbus-run-session -- "$0" "$program" "$out" "$lister"
fi

export LC_ALL=C.UTF-8
# The input method's own settings and Rime's compiled tables stay in the build tree,
# away from the user's; once compiled they are kept for the next run.
export HOME=$out/home XDG_CONFIG_HOME=$out/home/.config XDG_DATA_HOME=$out/home/.local/share
export XDG_RUNTIME_DIR=$out/run
mkdir -p "$XDG_CONFIG_HOME/fcitx5" "$XDG_DATA_HOME/fcitx5/rime" "$XDG_RUNTIME_DIR"
rm -rf "$XDG_DATA_HOME/brevik" # the learner's store, begun afresh
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=rime

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=rime
Layout=

[GroupOrder]
0=Default
EOF
cat >"$XDG_DATA_HOME/fcitx5/rime/default.custom.yaml" <<'EOF'
patch:
  schema_list:
    - schema: quick5
EOF

x() { timeout 10 "$@"; }
pids=()
finish() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap finish EXIT
wait_for() {
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

fcitx5 --disable=wayland,waylandim >"$out/fcitx5.log" 2>&1 </dev/null &
pids+=($!)
on_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.fcitx.Fcitx5 2>/dev/null | grep -q true
}
wait_for on_bus || fail "fcitx5 did not start: $(tail -n 5 "$out/fcitx5.log")"

QT_IM_MODULE=fcitx QT_QPA_PLATFORM=xcb "$program" >"$out/brevik.log" 2>&1 </dev/null &
pids+=($!)
win=$(x xdotool search --sync --onlyvisible --name '^Brevik輸入法$') || fail "no window captioned Brevik輸入法"
scale=${QT_SCALE_FACTOR:-1}
at() { awk "BEGIN { printf \"%d\", $1 * $scale }"; }
click() { x xdotool mousemove --window "$win" "$(at "$1")" "$(at "$2")" click 1; }

click 300 312 # Text1
rime_on() {
    x fcitx5-remote -o
    [ "$(x fcitx5-remote -n)" = rime ]
}
wait_for rime_on || fail "fcitx5 did not switch the practice box to Rime: $(x fcitx5-remote -n)"
echo "fcitx5 serves the practice box with $(x fcitx5-remote -n)"

# Rime compiles its tables when it first starts; until then the letters pass through
# as they are. So: try, and on plain letters clear the box ("重設") and try again.
for try in $(seq 30); do
    click 552 312 # Command2 "重設": empties Text1 and puts the focus there
    x xdotool type --delay 60 yl
    x xdotool key space
    x xdotool type --delay 60 is
    x xdotool key space
    sleep 0.3
    click 48 312 # Command1 "複 製"
    sleep 0.3
    x xclip -o -selection clipboard >"$out/clipboard.txt" 2>/dev/null </dev/null || true
    grep -qP '^\p{Han}{2}$' "$out/clipboard.txt" && break
    echo "try $try: the clipboard holds '$(cat "$out/clipboard.txt")'; Rime may not be ready yet"
    sleep 1
done
grep -qP '^\p{Han}{2}$' "$out/clipboard.txt" ||
    fail "the clipboard holds '$(cat "$out/clipboard.txt")', not two characters from the input method"
x import -window "$win" "$out/brevik-fcitx5.png" 2>/dev/null || true
echo "typed Y L, space, I S, space through fcitx5 Quick5; the clipboard holds $(cat "$out/clipboard.txt")"

# Training. The letter keys' places in the window, and the colours of the frames.
keys=()
row() { # LETTERS LEFT TOP
    local i
    for ((i = 0; i < ${#1}; i++)); do keys+=("${1:i:1} $(($2 + 56 * i)) $3"); done
}
row QWERTYUIOP 16 344
row ASDFGHJKL 32 400
row ZXCVBNM 64 456
# The code framed in the screenshot: the key framed red, then the key framed blue (a
# key with both wears red outside blue). One look at the picture reads, for each key,
# the colour of its outer band and of the band inside it.
framed() {
    local format="" k letter left top
    for k in "${keys[@]}"; do
        read -r letter left top <<<"$k"
        for d in 1 4; do
            local px py
            px=$(at $((left + d)))
            py=$(at $((top + d)))
            format+="%[fx:int(255*p{$px,$py}.r)],%[fx:int(255*p{$px,$py}.g)],%[fx:int(255*p{$px,$py}.b)] "
        done
    done
    local colours first="" last="" i=0
    read -r -a colours <<<"$(convert "$1" -format "$format" info:)"
    for k in "${keys[@]}"; do
        read -r letter left top <<<"$k"
        local outer=${colours[i]} inner=${colours[i + 1]}
        i=$((i + 2))
        [ "$outer" = 255,0,0 ] && first=$letter
        [ "$outer" = 0,0,255 ] && last=$letter
        [ "$outer" = 255,0,0 ] && [ "$inner" = 0,0,255 ] && last=$letter
    done
    echo "$first$last"
}

x xdotool key ctrl+t
sleep 0.5
codes=()
tries=${TRAINING_TRIES:-3}
for n in $(seq "$tries"); do
    x xdotool key z
    sleep 0.4
    x import -window "$win" "$out/training-$n.png"
    code=$(framed "$out/training-$n.png")
    [ -n "$code" ] || fail "after Z in training no key is framed: the letter did not reach the trainer as a key"
    codes+=("$code")
    for ((i = 0; i < ${#code}; i++)); do
        x xdotool key "$(echo "${code:i:1}" | tr A-Z a-z)"
        sleep 0.15
    done
    sleep 0.3
done
x import -window "$win" "$out/training-next.png"
[ -z "$(framed "$out/training-next.png")" ] || fail "the right code typed, the next character still has frames"
x xdotool key Escape
sleep 0.5
kept=$(timeout 10 "$lister" --list "$XDG_DATA_HOME/brevik/progress.sqlite")
echo "training kept: $(echo "$kept" | tr '\n' ';')"
[ "$(echo "$kept" | wc -l)" -eq "$tries" ] || fail "the store holds $(echo "$kept" | wc -l) tries, not $tries"
n=0
while read -r character keys right; do
    [ "$keys" = "Z${codes[n]}" ] && [ "$right" = 0 ] ||
        fail "try $((n + 1)) at $character kept as '$keys $right', not 'Z${codes[n]} 0'"
    n=$((n + 1))
done <<<"$kept"
echo "training: Z and the framed code typed $tries times past fcitx5's Rime; the store holds the $tries tries"

# Passages, through the input method. F3 turns from the codes to them; the chooser at
# the foot takes the sentences of the worked examples and the lessons (its last item),
# and Ctrl+C copies the passage shown. Each character is typed as a learner types it:
# its Quick code and the space bar for the first candidate, punctuation by its key.
# One is committed wrong on purpose, a wrong candidate chosen: the code of a character
# typed before it, and the space bar. The keyboard must then frame a Quick code of the
# character due; Backspace takes it back. Enter
# ends the passage. The store must hold it as shown, with one character taken back,
# a character typed for each of the passage's, and for each the keys read back from
# Rime's pre-edit (its radicals): the letters typed, or none for punctuation.
x xdotool key ctrl+t
sleep 0.5
x xdotool key F3
sleep 0.5
wait_for rime_on || fail "fcitx5 did not switch the passage to Rime: $(x fcitx5-remote -n)"
click 380 268 # the passage chooser at the exercise's foot
sleep 0.5
x xdotool key End Return
sleep 0.5
x xclip -selection clipboard -i </dev/null
x xdotool key ctrl+c
sleep 0.3
passage=$(x xclip -o -selection clipboard 2>/dev/null </dev/null || true)
[ -n "$passage" ] || fail "Ctrl+C in the passage put nothing on the clipboard"
echo "passage: $passage"
# Each character, its key or its Quick codes from the input method's own table.
plan=$(python3 - "$passage" <<'PY'
import sys
keys = {"，": "comma", "。": "period", "、": "backslash", "；": "semicolon", "：": "shift+colon",
        "？": "shift+question", "！": "shift+exclam", "「": "bracketleft", "」": "bracketright"}
codes, table = {}, False
for line in open("/usr/share/rime-data/quick5.dict.yaml", encoding="utf-8"):
    line = line.rstrip("\n")
    if line == "...":
        table = True
        continue
    f = line.split("\t")
    if not table or len(f) < 2 or len(f[0]) != 1 or not f[1].isalpha() or f[1].startswith("z"):
        continue
    c = f[1]
    q = c[0] + c[-1] if len(c) > 1 else c
    codes.setdefault(f[0], [])
    if q not in codes[f[0]]:
        codes[f[0]].append(q)
# Each line: how, what to type, the character's codes, and for the one committed wrong
# on purpose the code of an earlier character that is none of its own ("-" else).
first, wrong = None, False
for ch in sys.argv[1]:
    if ch in keys:
        print("key", keys[ch], "-", "-")
    elif ch in codes:
        other = "-"
        if first and not wrong and first not in codes[ch]:
            other, wrong = first, True
        first = first or codes[ch][0]
        print("code", codes[ch][0], ",".join(codes[ch]), other)
    else:
        sys.exit("no way to type " + ch)
if not wrong:
    sys.exit("no character to commit wrong")
PY
) || fail "the passage has a character the script cannot type: $plan"
typed_keys=()
n=0
while read -r how what all other; do
    n=$((n + 1))
    if [ "$other" != - ]; then
        x xdotool type --delay 60 "$other"
        x xdotool key space
        sleep 0.4
        x import -window "$win" "$out/passage-slip.png"
        code=$(framed "$out/passage-slip.png")
        echo ",$(echo "$all" | tr a-z A-Z)," | grep -q ",$code," ||
            fail "after a wrong character the keyboard frames '$code', not a code of the one due ($all)"
        echo "a wrong character: the keyboard frames $code, the code of the one due"
        x xdotool key BackSpace
        sleep 0.2
    fi
    if [ "$how" = key ]; then
        x xdotool key "$what"
        typed_keys+=(-)
    else
        x xdotool type --delay 60 "$what"
        x xdotool key space
        typed_keys+=("$(echo "$what" | tr a-z A-Z)")
    fi
    sleep 0.2
done <<<"$plan"
sleep 0.3
x import -window "$win" "$out/passage-typed.png"
x xdotool key Return
sleep 0.5
x import -window "$win" "$out/passage-result.png"
x xdotool key Escape
sleep 0.5
kept=$(timeout 10 "$lister" --passages "$XDG_DATA_HOME/brevik/progress.sqlite")
echo "passages kept: $kept"
[ "$(echo "$kept" | wc -l)" -eq 1 ] || fail "the store holds $(echo "$kept" | wc -l) passages, not 1"
IFS=$'\t' read -r shown typed removed keys <<<"$kept"
[ "$shown" = "$passage" ] || fail "the store holds the passage '$shown', not '$passage'"
[ "$removed" = 1 ] || fail "the store says $removed characters were taken back, not 1"
[ "${#typed}" -eq "${#passage}" ] || fail "the store holds '$typed' typed for '$passage'"
[ "$keys" = "${typed_keys[*]}" ] || fail "the keys read back are '$keys', not '${typed_keys[*]}'"
wrong=0
for ((i = 0; i < ${#passage}; i++)); do [ "${typed:i:1}" = "${passage:i:1}" ] || wrong=$((wrong + 1)); done
echo "passage: typed through fcitx5's Rime as '$typed' ($wrong not the passage's, from the first candidates);" \
    "the keys read back from the pre-edit are those typed"
