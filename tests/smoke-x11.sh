#!/usr/bin/env bash
# The tutor in a real X window, as a user meets it: a private Xvfb server, the
# program on Qt's X11 platform, mouse clicks and key presses sent through the X
# server with xdotool, and the X clipboard read back with xclip. It starts the
# program three times, each finding its window by its caption and checking its
# size: the first keeps exactly the frame it showed; the second, with a style sheet,
# shows that frame first and keeps its own; the third shows that, paints exactly the
# first start's window over it and keeps it again. On the third it clicks a letter
# key and the learn button there and back, types two lines into the practice box,
# presses "複 製" and expects the clipboard to hold exactly what was typed. It ends with a screenshot of the window,
# OUT_DIR/brevik-x11.png, which is also the README's picture.
#
#   smoke-x11.sh PROGRAM OUT_DIR
#
# Needs the Debian packages xvfb, xauth, xdotool, xclip and imagemagick.
set -euo pipefail

[ $# -eq 2 ] || {
    echo "usage: $0 PROGRAM OUT_DIR" >&2
    exit 2
}
program=$(realpath "$1")
out=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Outside: start a private X server and run this script again inside it.
if [ -z "${BREVIK_SMOKE_INSIDE:-}" ]; then
    for tool in xvfb-run xauth xdotool xclip import convert compare; do
        command -v "$tool" >/dev/null ||
            fail "$tool is missing (Debian packages xvfb, xauth, xdotool, xclip, imagemagick)"
    done
    [ -x "$program" ] || fail "no program at $program"
    mkdir -p "$out"
    rm -f "$out"/*.png "$out"/*.log
    # A display number from far up the range: other X servers on the machine, and
    # other runs of this test, start from 99.
    export BREVIK_SMOKE_INSIDE=1
    exec timeout -k 5 150 xvfb-run -a -n $((200 + RANDOM % 700)) -e "$out/xvfb.log" \
        -s "-screen 0 1024x768x24" "$0" "$program" "$out"
fi

# Inside. UTF-8, so that xdotool reads the caption and the typed text as characters.
export LC_ALL=C.UTF-8
# Keys reach the window straight from the X server, whatever input method the
# machine's session may name.
unset QT_IM_MODULE GTK_IM_MODULE XMODIFIERS
# Every X client gets a deadline, so that nothing can hang the test.
x() { timeout 10 "$@"; }

app=
finish() {
    if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    fi
}
trap finish EXIT

# Retries a check for up to five seconds: the program answers each event in its own time.
wait_for() {
    for _ in $(seq 50); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

size() { x xdotool getwindowgeometry --shell "$win" | awk -F= '/^WIDTH=/ { w = $2 } /^HEIGHT=/ { h = $2 } END { print w "x" h }'; }
size_is() { [ "$(size)" = "$1" ]; }
# A point of the window, as the layout places its controls (pixels from the client area's corner).
click() { x xdotool mousemove --window "$win" "$1" "$2" click 1; }
crop='580x285+0+0' # the display area
display_area() { x import -window "$win" -crop "$crop" +repage rgb:- | cksum; }
display_changed() { [ "$(display_area)" != "$before" ]; }
# Until the window is first painted its display area is one flat colour.
painted() { [ "$(x import -window "$win" -crop "$crop" +repage -format '%k' info:)" -gt 16 ]; }

# Starts the program (log: $1; any further arguments are the program's) and waits
# for its window, painted at the layout's size.
start() {
    local log=$1
    shift
    # The program's output goes to a file: nothing it starts may hold the test's output open.
    QT_QPA_PLATFORM=xcb QT_LOGGING_RULES='tutor.start.info=true' "$program" "$@" >"$log" 2>&1 </dev/null &
    app=$!
    ids=$(x xdotool search --sync --onlyvisible --name '^Brevik輸入法$') ||
        fail "no window captioned Brevik輸入法 appeared; the program said: $(cat "$log")"
    [ "$(wc -l <<<"$ids")" -eq 1 ] || fail "more than one window captioned Brevik輸入法: $ids"
    win=$ids
    echo "window $win"
    # Without a window manager there is no frame: the window's outer height is its client height.
    wait_for size_is 583x514 || fail "the window is $(size), not 583x514 (the layout's client area)"
    echo "size at start: $(size)"
    wait_for painted || fail "the window was never painted"
}
stop() {
    kill "$app"
    wait "$app" 2>/dev/null || true
}

# What a start keeps for the next: the window's frame, whose pixels (32 bits, blue
# first) end the file, before the 8 bytes of the sum of its content.
export XDG_CACHE_HOME=$out/cache
rm -rf "$XDG_CACHE_HOME"
kept() { compgen -G "$XDG_CACHE_HOME/brevik/start-*.bin" >/dev/null; }
kept_frame() {
    kept && tail -c $((583 * 514 * 4 + 8)) "$(compgen -G "$XDG_CACHE_HOME/brevik/start-*.bin")" |
        head -c $((583 * 514 * 4)) | x convert -size 583x514 -depth 8 bgra:- -alpha off "$out/$1.png"
}
shot() { x import -window "$win" "$out/$1.png"; }
pixels_apart() { x compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 || true; }
same() { [ "$(pixels_apart "$1" "$2")" = 0 ]; }
kept_is() { kept_frame kept && same kept "$1"; }
shows() { shot now && same now "$1"; }
showed_kept_frame() { grep -q 'frame the last start kept' "$1"; }

# A first start, with nothing kept: it keeps the window as it showed it.
start "$out/brevik-first.log"
shot start-first
wait_for kept_is start-first || fail "the first start kept no frame, or another: $(pixels_apart kept start-first) pixels apart"
stop
echo "a first start keeps its frame"

# A start where the controls draw otherwise (here a style sheet) shows the kept
# frame first and then keeps its own.
printf 'QPushButton { color: #ff0000; }\n' >"$out/red.qss"
start "$out/brevik-red.log" -stylesheet "$out/red.qss"
showed_kept_frame "$out/brevik-red.log" || fail "the second start did not show the kept frame: $(cat "$out/brevik-red.log")"
shows_red() { shot start-red && ! same start-red start-first; }
wait_for shows_red || fail "the style sheet changed nothing"
wait_for kept_is start-red || fail "the kept frame was not replaced by the window as it now starts"
stop
echo "a start whose controls draw otherwise keeps its own frame"

# The next start shows that frame at once, builds its controls behind it, which
# paint the window as the first start did, and keeps that again; the rest of this
# test runs on it.
start "$out/brevik.log"
showed_kept_frame "$out/brevik.log" || fail "the third start did not show the kept frame: $(cat "$out/brevik.log")"
wait_for shows start-first || fail "the window differs from the first start's in $(pixels_apart now start-first) pixels"
wait_for kept_is start-first || fail "the kept frame was not made again"
echo "the start after shows its controls as the first did, and keeps them"

# The keys of a character's code, framed on this start too: 速 is Y L.
pixel() { x import -window "$win" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1; }
printf '速' | x xclip -selection clipboard -i
click 300 312 # Text1
x xdotool key ctrl+v
framed() { [ "$(pixel 297 372)" = "#FF0000" ] && [ "$(pixel 481 428)" = "#0000FF" ]; }
wait_for framed || fail "after pasting 速 key Y's frame is $(pixel 297 372), not red, and key L's $(pixel 481 428), not blue"
click 552 312 # Command2 "重設" empties the box
echo "a character pasted on a start from the kept frame frames its keys"

before=$(display_area)
click 60 428 # key A
wait_for display_changed || fail "clicking key A changed nothing in the display area"
echo "key A shows its chart"

click 520 484 # Command3 "學習", in practice state at the bottom right
wait_for size_is 583x360 || fail "after 學習 the window is $(size), not 583x360 (learn height 5400 twips)"
echo "learn state: $(size)"
click 520 308 # Command3, in learn state moved up to top 288 beside the section buttons
wait_for size_is 583x553 || fail "after the second click the window is $(size), not 583x553 (tall height 8295 twips)"
echo "practice state again: $(size)"

# Two lines into Text1: letters, digits and punctuation. Chinese is not typed here:
# xdotool maps each character missing from the keyboard onto a spare key for the
# moment it types it, and on a busy machine the program can read the key before the
# new mapping and lose the character. Chinese reaches the box through an input
# method in ime-fcitx5.sh.
line1='Brevik 123, ok! [Quick] #1'
line2='line two: a-z'
typed=$line1$'\n'$line2
click 300 312 # Text1
x xdotool type --delay 25 "$line1"
x xdotool key Return # a "\n" inside the text typed does not reach the box as Return
x xdotool type --delay 25 "$line2"
click 48 312 # Command1 "複 製"

# xclip asks the program for the clipboard and exits once it has the text.
clipboard_holds_typed_text() {
    x xclip -o -selection clipboard >"$out/clipboard.txt" 2>/dev/null </dev/null &&
        cmp -s "$out/clipboard.txt" <(printf '%s' "$typed")
}
wait_for clipboard_holds_typed_text ||
    fail "the clipboard holds '$(cat "$out/clipboard.txt" 2>/dev/null)', not '$typed'"
echo "clipboard holds the typed text:" && cat "$out/clipboard.txt" && echo

# The picture for the README: a chart on show above the practice box and the keyboard.
before=$(display_area)
click 60 428
wait_for display_changed || fail "clicking key A again changed nothing in the display area"
x import -window "$win" "$out/brevik-x11.png"
shot=$(x identify -format '%wx%h' "$out/brevik-x11.png")
[ "$shot" = 583x553 ] || fail "the screenshot is $shot, not 583x553"
kill -0 "$app" 2>/dev/null || fail "the program ended by itself: $(cat "$out/brevik.log")"
echo "screenshot: $out/brevik-x11.png"
echo "smoke test passed"
