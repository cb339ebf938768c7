#!/usr/bin/env bash
# The Debian package on a Debian 12 system that has never seen the tutor nor built
# anything: debootstrap makes a minimal bookworm in a folder, apt installs the
# package there with its Depends alone, and the installed program must find every
# library and Qt plugin it loads, answer --help, keep a try through its store (a CSV
# import and export) and, once an X server and the tools that look at it are
# added, open its painted window with a Chinese font. The folder is removed after.
#
#   check-fresh-system.sh PACKAGE.deb [MIRROR]
#
# Needs root, debootstrap and the network (about 500 MB are fetched); takes a few
# minutes. Not part of ./tutor test, which checks the package on the machine that
# built it (check-package.sh).
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ $# -ge 1 ] && [ -f "$1" ] || {
    echo "usage: check-fresh-system.sh PACKAGE.deb [MIRROR]" >&2
    exit 2
}
deb=$(realpath "$1")
mirror=${2:-http://deb.debian.org/debian}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ "$(id -u)" -eq 0 ] || fail "run it as root (debootstrap and chroot need it)"
command -v debootstrap >/dev/null || fail "debootstrap is missing (apt-get install debootstrap)"

root=$(mktemp -d /var/tmp/brevik-fresh.XXXXXX)
chmod 755 "$root"
cleanup() {
    umount "$root/dev" 2>/dev/null || true
    umount "$root/proc" 2>/dev/null || true
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 HOME=/root "$@"; }

echo "a minimal Debian 12 in $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    fail "debootstrap failed: $(tail -5 "$root.log")"
rm -f "$root.log"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
cp "$here/check-package.sh" "$root/tmp/"

echo "the package, with what it depends on and nothing it only recommends"
in_root apt-get update -q >/dev/null
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >"$root/tmp/install.log" 2>&1 ||
    fail "apt-get install failed: $(tail -20 "$root/tmp/install.log")"

qt=/usr/lib/x86_64-linux-gnu/qt6/plugins
[ -d "$root$qt" ] || qt=$(in_root sh -c 'ls -d /usr/lib/*/qt6/plugins' | head -1)
for file in /usr/bin/brevik "$qt/platforms/libqxcb.so" "$qt/sqldrivers/libqsqlite.so"; do
    [ -e "$root$file" ] || fail "$file is not installed"
    missing=$(in_root ldd "$file" | grep 'not found' || true)
    [ -z "$missing" ] || fail "$file needs libraries the package does not bring: $missing"
done
echo "the program and the plugins it loads find all their libraries"

in_root brevik --help >/dev/null || fail "brevik --help failed"
printf 'shown_at,character,keys,gaps,right,slip,focus\n2026-12-13T19:03:05.123Z,日,A,812,1,0,\n' >"$root/tmp/tries.csv"
in_root sh -c 'cd /tmp && brevik --import tries.csv && brevik --export exported.csv' >"$root/tmp/csv.log" 2>&1 ||
    fail "the CSV round trip failed: $(cat "$root/tmp/csv.log")"
cmp -s "$root/tmp/tries.csv" "$root/tmp/exported.csv" || fail "the export differs from what was imported"
[ -f "$root/root/.local/share/brevik/progress.sqlite" ] || fail "no store in the learner's data folder"
echo "--help, and a try imported, kept and exported"

in_root apt-get install -y -q --no-install-recommends xvfb xauth xdotool imagemagick >"$root/tmp/tools.log" 2>&1 ||
    fail "the X server and its tools did not install: $(tail -20 "$root/tmp/tools.log")"
mkdir -p "$root/tmp/window" "$root/tmp/runtime"
chmod 700 "$root/tmp/runtime"
in_root env XDG_RUNTIME_DIR=/tmp/runtime XDG_CACHE_HOME=/tmp/window/cache \
    timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" bash /tmp/check-package.sh --window /usr/bin/brevik /tmp/window ||
    fail "the window on the fresh system"

in_root apt-get purge -y -q brevik >/dev/null 2>&1 || fail "apt-get purge brevik failed"
[ ! -e "$root/usr/bin/brevik" ] || fail "/usr/bin/brevik is left after the purge"
echo "PASS: installed, ran and was removed on a fresh Debian 12"
