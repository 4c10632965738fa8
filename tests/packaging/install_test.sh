#!/bin/sh
# An installed copy stands on its own: installed into a scratch prefix, it shows the same panel as
# the build tree's player, draws with its own installed resources, plays and closes in order on
# SIGTERM; the desktop entry is valid, and the Debian package holds what the install holds.
# Usage: install_test.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
vectors=$(cd "$(dirname "$0")/../data/vectors" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/orvix-install.XXXXXX")
player=
cleanup() {
  [ -n "$player" ] && kill -9 "$player" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install test: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/orvix bin/orvix-frames bin/orvix-decode bin/orvix-play bin/zusetup share/orvix/resources/101.png \
         share/orvix/demo/"Small Rain.mp3" share/applications/orvix.desktop share/icons/hicolor/32x32/apps/orvix.png; do
  [ -e "$prefix/$f" ] || fail "the install lacks $f"
done
desktop-file-validate "$prefix/share/applications/orvix.desktop" || fail "the desktop entry is not valid"

mkdir -p "$work/card" "$work/runtime"
chmod 700 "$work/runtime"
cp "$vectors/l3-sin1k0db.bit" "$work/card/Tone.mp3"
# Each run in a device, settings file and runtime folder of its own, away from the user's bus. The
# shell becomes the player, so that a signal to it reaches the player.
run() {
  name=$1
  shift
  exec env XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data-$name" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
    "$@" --headless --root "$work/root-$name" --registry "$work/$name.reg" --card "Storage Card=$work/card"
}

printf 'shot %s\nquit\n' "$work/built.png" > "$work/built.txt"
(run built "$build/app/orvix" --audio null --script "$work/built.txt" 2>/dev/null) || fail "the built player failed"

printf 'shot %s\ntap 119 300\nwait 600000\nquit\n' "$work/installed.png" > "$work/installed.txt"
run installed "$prefix/bin/orvix" --audio "wav:$work/heard.wav" --script "$work/installed.txt" >/dev/null 2>&1 &
player=$!
# Wait (only a hang runs out the minute) for a second of sound in the recording, then close.
tries=0
while [ "$(stat -c %s "$work/heard.wav" 2>/dev/null || echo 0)" -lt 176400 ]; do
  tries=$((tries + 1))
  [ $tries -lt 600 ] || fail "the installed player played nothing"
  sleep 0.1
done
kill -TERM "$player"
status=0
wait "$player" || status=$?
player=
[ "$status" -eq 0 ] || fail "the installed player ended with $status on SIGTERM"
cmp -s "$work/built.png" "$work/installed.png" || fail "the installed player's panel differs from the built one's"

# The installed copy draws with the resources beside it: a changed icon shows on its panel.
cp "$prefix/share/orvix/resources/105.png" "$prefix/share/orvix/resources/101.png"
printf 'shot %s\nquit\n' "$work/changed.png" > "$work/changed.txt"
(run changed "$prefix/bin/orvix" --audio null --script "$work/changed.txt" 2>/dev/null) || fail "the changed copy failed"
cmp -s "$work/built.png" "$work/changed.png" && fail "the installed player does not read its own resources"

# The Debian package holds the same files.
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null) || fail "cpack failed"
deb=$(ls "$work"/package/orvix_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/orvix ./usr/bin/zusetup ./usr/share/applications/orvix.desktop ./usr/share/orvix/resources/103.png \
         ./usr/share/icons/hicolor/32x32/apps/orvix.png; do
  echo "$contents" | grep -q " $f\$" || fail "the package lacks $f"
done
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL"
echo "install test: passed"
