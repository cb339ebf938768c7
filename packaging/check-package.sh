#!/usr/bin/env bash
# The Debian package as a user meets it. Makes the package from a built tree with
# cpack, has lintian check it (any E: or W: tag fails, beyond those the package's
# lintian-overrides lets pass, each with its reason), installs it with apt-get into
# this machine, and runs the installed /usr/bin/brevik: --help, a CSV import and
# export through the learner's store (Qt's SQLite driver, loaded as a plugin), and
# the window on a private Xvfb server, where it must appear and be painted without
# the warning that no Chinese font is installed. Then it purges the package and
# checks that every file it installed is gone and nothing of it is left.
#
#   check-package.sh BUILD_DIR WORK_DIR
#
# Installing needs root: run it as root, or as a user who may run sudo without a
# password. A package of brevik that is installed already is purged first, and the
# package is purged again however the check ends. Needs the Debian packages lintian,
# dpkg-dev (dpkg-shlibdeps), xvfb, xauth, xdotool and imagemagick.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Inside the private X server (see "The window" below): start the installed
# program, wait for its window and check it.
if [ "${1:-}" = --window ]; then
    program=$2 out=$3
    export LC_ALL=C.UTF-8
    unset QT_IM_MODULE GTK_IM_MODULE XMODIFIERS
    x() { timeout 10 "$@"; }
    wait_for() {
        for _ in $(seq 100); do
            "$@" && return 0
            sleep 0.2
        done
        return 1
    }
    QT_QPA_PLATFORM=xcb "$program" >"$out/window.log" 2>&1 </dev/null &
    app=$!
    trap 'kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true' EXIT
    win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Brevik輸入法$') ||
        fail "no window captioned Brevik輸入法 appeared; the program said: $(cat "$out/window.log")"
    [ "$(wc -l <<<"$win")" -eq 1 ] || fail "more than one window captioned Brevik輸入法: $win"
    echo "window $win: $(x xdotool getwindowgeometry "$win" | tr '\n' ' ')"
    # Until it is first painted the window is one flat colour.
    painted() { [ "$(x import -window "$win" -format '%k' info:)" -gt 16 ]; }
    wait_for painted || fail "the window was never painted"
    # Once its first frame is on the screen the program keeps it for the next start,
    # and tells the learner if no installed font draws Traditional Chinese: by the
    # time the frame is kept, such a warning would be open.
    kept() { compgen -G "$XDG_CACHE_HOME/brevik/start-*.bin" >/dev/null; }
    wait_for kept || fail "no start-up cache in $XDG_CACHE_HOME/brevik after the first frame"
    if x xdotool search --onlyvisible --name 'no Chinese font' >/dev/null; then
        fail "the installed program found no font that draws Traditional Chinese"
    fi
    kill -0 "$app" 2>/dev/null || fail "the program ended by itself: $(cat "$out/window.log")"
    echo "the installed program's window appeared, painted, with a Chinese font"
    exit 0
fi

[ $# -eq 2 ] || {
    echo "usage: $0 BUILD_DIR WORK_DIR" >&2
    exit 2
}
build=$(realpath "$1")
work=$2

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
else
    fail "installing the package needs root: run this as root, or as a user who may use sudo without a password"
fi
for tool in cpack lintian dpkg-shlibdeps dpkg-deb apt-get xvfb-run xauth xdotool import; do
    command -v "$tool" >/dev/null ||
        fail "$tool is missing (Debian packages cmake, lintian, dpkg-dev, apt, xvfb, xauth, xdotool, imagemagick)"
done
[ -f "$build/CPackConfig.cmake" ] || fail "no CPackConfig.cmake in $build: configure and build it first"

# Waits for another apt or dpkg of the machine to finish rather than fail at once.
apt() { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=300 "$@"; }
# dpkg's status of the package ("ii " installed, "rc " its configuration left):
# empty when it is not installed.
status() {
    local s
    s=$(dpkg-query -W -f='${db:Status-Abbrev}' brevik 2>/dev/null) || true
    [ "$s" = "un " ] || printf '%s' "$s"
}
purge() { apt purge brevik >"$work/purge.log" 2>&1; }

# Whatever happens below, the package does not stay installed.
installed=
cleanup() {
    if [ -n "$installed" ] && [ -n "$(status)" ]; then
        echo "purging the package after the failure"
        purge || echo "could not purge brevik: $(cat "$work/purge.log")" >&2
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")

if [ -n "$(status)" ]; then
    echo "brevik is installed already ($(status)): purging it first"
    installed=1
    purge || fail "could not purge the brevik installed before: $(cat "$work/purge.log")"
    installed=
fi

# The package, made in the work folder from the build tree as it is.
cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/cpack/brevik_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single brevik_*.deb: ${debs[*]}"
deb=${debs[0]}
echo "package: $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb" | tee "$work/contents.txt"

version=$(dpkg-deb --field "$deb" Version)
latest=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/brevik/changelog.Debian.gz | gzip -dc | head -n 1)
[[ "$latest" == "brevik ($version) "* ]] ||
    fail "the package is version $version, but its changelog's latest entry is: $latest"

# lintian exits with 1 on error tags and 2 when it could not check the package.
lintian_status=0
lintian --tag-display-limit 0 --display-info --show-overrides "$deb" >"$work/lintian.txt" 2>&1 || lintian_status=$?
cat "$work/lintian.txt"
[ "$lintian_status" -le 1 ] || fail "lintian could not check the package (status $lintian_status)"
if grep -E '^[EW]: ' "$work/lintian.txt" >"$work/lintian-failed.txt"; then
    fail "lintian: $(cat "$work/lintian-failed.txt")"
fi
# Built with the protections Debian's own packages have: lintian names any it misses.
if grep -E '^I: .* hardening-' "$work/lintian.txt" >"$work/lintian-failed.txt"; then
    fail "the program lacks a protection: $(cat "$work/lintian-failed.txt")"
fi

# Installed as apt installs a downloaded package, with what it depends on and without
# what it only recommends: the program must run with its Depends alone.
installed=1
(cd "$work/cpack" && apt install --no-install-recommends "./$(basename "$deb")") >"$work/install.log" 2>&1 ||
    fail "apt-get install failed: $(cat "$work/install.log")"
[ "$(status)" = "ii " ] || fail "after apt-get install dpkg says brevik is '$(status)', not installed"
dpkg -L brevik >"$work/installed.txt"
for path in /usr/bin/brevik /usr/share/man/man1/brevik.1.gz /usr/share/doc/brevik/copyright \
    /usr/share/applications/example.tamlo.Brevik.desktop; do
    grep -qxF "$path" "$work/installed.txt" || fail "the package did not install $path"
done
echo "installed $(wc -l <"$work/installed.txt") paths"

program=/usr/bin/brevik
export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
"$program" --help >"$work/help.txt" 2>&1 || fail "brevik --help failed: $(cat "$work/help.txt")"
grep -q '^usage: brevik' "$work/help.txt" || fail "brevik --help printed no usage: $(cat "$work/help.txt")"
echo "brevik --help: exit 0"

# A try in, through the learner's new store, and out again unchanged.
printf 'shown_at,character,keys,gaps,right,slip,focus\n2026-12-13T19:03:05.123Z,日,A,812,1,0,\n' >"$work/tries.csv"
"$program" --import "$work/tries.csv" >"$work/import.log" 2>&1 || fail "brevik --import failed: $(cat "$work/import.log")"
[ -f "$XDG_DATA_HOME/brevik/progress.sqlite" ] || fail "brevik --import made no store in $XDG_DATA_HOME/brevik"
"$program" --export "$work/exported.csv" >"$work/export.log" 2>&1 || fail "brevik --export failed: $(cat "$work/export.log")"
cmp -s "$work/tries.csv" "$work/exported.csv" ||
    fail "the export differs from what was imported: $(cat "$work/exported.csv")"
echo "brevik --import and --export: the try came back"

# The window, on a private X server at a display number far up the range, where the
# other tests' servers are not.
timeout -k 5 120 xvfb-run -a -n $((200 + RANDOM % 700)) -e "$work/xvfb.log" -s "-screen 0 1024x768x24" \
    "$0" --window "$program" "$work" || fail "the window check failed"

purge || fail "apt-get purge failed: $(cat "$work/purge.log")"
installed=
[ -z "$(status)" ] || fail "after the purge dpkg still knows brevik as '$(status)'"
# Every file is gone; a folder may stay only where another package has it too.
left=()
while read -r path; do
    if [ -d "$path" ] && [ ! -L "$path" ]; then
        dpkg-query -S "$path" >/dev/null 2>&1 || left+=("$path/")
    elif [ -e "$path" ] || [ -L "$path" ]; then
        left+=("$path")
    fi
done <"$work/installed.txt"
[ ${#left[@]} -eq 0 ] || fail "left behind after the purge: ${left[*]}"
stray=$(find /usr/bin /usr/share /etc /var/lib/dpkg/info \( -name 'brevik*' -o -name 'example.tamlo.Brevik*' \) 2>/dev/null)
[ -z "$stray" ] || fail "left behind after the purge: $stray"
echo "purged: nothing of the package is left"
