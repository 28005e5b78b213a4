#!/usr/bin/env bash
# scripts/open-menu as a user runs it, on a display (an Xvfb of this test's
# own), with a prefix into which `make install` has put the programs: a name
# that has no menu is refused with the names of the menus there; a program
# started from the opened menu still runs after the script has returned, and
# the script names it; once the program is closed, the prefix's Wine session
# ends by itself.
#
#   open_menu_test.sh BIN_DIR WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(realpath "$1"); work=$(realpath -m "$2")
fail() { echo "open_menu_test: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
unset WINEPREFIX
export VIMBREL_BIN=$bin

xvfb_pid="" menu_pid=""
cleanup() {
  set +e
  [ -n "$menu_pid" ] && kill "$menu_pid" 2>/dev/null && wait "$menu_pid" 2>/dev/null
  WINEPREFIX=$prefix wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

"$root/scripts/with-wine" "$prefix" -- true
VIMBREL_DESKTOP_DIR="$work/applications" "$root/scripts/install.sh" "$bin" "$prefix" >/dev/null

. "$here/session_lib.sh"
start_display
# The screen's pixel (x, y) as "r,g,b".
pixel() {
  import -window root "$work/screen.png" 2>/dev/null &&
    convert "$work/screen.png" -crop "1x1+$1+$2" \
      -format '%[fx:int(255*r+.5)],%[fx:int(255*g+.5)],%[fx:int(255*b+.5)]' info: 2>/dev/null
}

# A name without a menu: the sample's menus are named.
rc=0
out=$(timeout 120 "$root/scripts/open-menu" Nowhere "$prefix" 2>&1) || rc=$?
[ "$rc" -eq 1 ] || fail "open-menu Nowhere ended with $rc: $out"
grep -qF 'has no menu "Nowhere"; its menus are "Tools", "Games", "System"' <<<"$out" ||
  fail "open-menu Nowhere said: $out"

# "Tools" of the sample unrolls to the right from (160,400): cells of 40
# pixels from x = 180, the Config icon last (380-420), Notepad before it.
"$root/scripts/open-menu" Tools "$prefix" >"$work/open-menu.log" 2>&1 &
menu_pid=$!
config_face() { [ "$(pixel 382 382)" = "192,192,192" ]; }
wait_for 120 config_face || fail "the menu \"Tools\" did not show: $(cat "$work/open-menu.log")"
xdotool mousemove 360 400 click 1
open_menu_ended() { ! kill -0 "$menu_pid" 2>/dev/null; }
wait_for 60 open_menu_ended || fail "open-menu did not return after the launch"
rc=0; wait "$menu_pid" || rc=$?
menu_pid=""
[ "$rc" -eq 0 ] || fail "open-menu ended with $rc: $(cat "$work/open-menu.log")"
[ -n "$(prefix_processes 'notepad\.exe')" ] ||
  fail "Notepad, started from the menu, did not outlive open-menu: $(cat "$work/open-menu.log")"
grep -q 'notepad\.exe' "$work/open-menu.log" || fail "open-menu did not name Notepad: $(cat "$work/open-menu.log")"

# Notepad closed as a user closes it; then the session ends by itself.
"$root/scripts/with-wine" "$prefix" --user-display -- wine "$bin/session.exe" close 20 ||
  fail "Notepad did not close"
no_server() { [ -z "$(prefix_processes 'wineserver')" ]; }
wait_for 30 no_server || fail "the prefix's Wine session did not end after its last program"
rm -rf "$work"
echo "open_menu_test: passed"
