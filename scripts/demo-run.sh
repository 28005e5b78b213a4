#!/usr/bin/env bash
# Runs inside the demo's Wine session (see demo.sh): installs the programs in
# the prefix as a user would, puts the sample settings where there are none,
# gives the prefix a sample Start Menu and starts our Pommick with its
# desktop of menu icons.
#
#   demo-run.sh BIN_DIR show          on the user's display, until the user
#                                     ends Pommick
#   demo-run.sh BIN_DIR SHOT.png      headless: a press on the icon "Tools",
#                                     the open menu's picture, then the end
#
# How the demo ends (show): when the user has ended Pommick (its settings
# window's Exit) and no menu or migrate utility is open that may start it
# again. First-run setup, the configuration dialog and the migrate utility
# close Pommick and start it again; the program doing so runs throughout,
# and one process snapshot sees it or the new Pommick, so no restart ends
# the demo. Then the other programs of the session are asked to close, as
# at the end of a Windows session (WM_CLOSE to their windows; a program may
# still ask whether to save); those that stay keep the Wine session, which
# ends by itself after the last of them. Ctrl+C ends the demo and every
# program of its prefix at once. Headless, the end of the session
# (with-wine) ends them all.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$1; mode=$2
windir="$WINEPREFIX/drive_c/windows"
install_win='C:\Program Files\Vimbrel'
install=$(winepath -u "$install_win")

# The package's files in a folder of their own, as make install puts them,
# staged anew at every start so that a rebuild reaches the demo. The menus'
# sample programs are Wine's own.
"$here/package.sh" stage "$bin" "$install" "$install_win"
rm -f "$install/VIMBREL.INI" "$install/POMMICK.INI"

# The sample goes in only where there is no file yet (or when asked for):
# menus a user made and icon places Pommick saved in the demo prefix stay. The desktop
# is made from the menus of VIMBREL.INI, each icon at its menu's origin.
fresh=${DEMO_FRESH_SAMPLE:-0}
if [ ! -e "$windir/VIMBREL.INI" ] || [ "$fresh" = 1 ]; then
  cp "$here/demo/VIMBREL.INI" "$windir/VIMBREL.INI"
  echo "The sample menus of scripts/demo/VIMBREL.INI are in $windir/VIMBREL.INI."
else
  echo "Keeping $windir/VIMBREL.INI; \`make demo-sample\` puts the fresh sample there."
fi
if [ ! -e "$windir/POMMICK.INI" ] || [ "$fresh" = 1 ]; then
  "$here/demo/write-desktop" "$windir/VIMBREL.INI" "$install_win\\VIMBREL.EXE" \
    >"$windir/POMMICK.INI.new"
  mv "$windir/POMMICK.INI.new" "$windir/POMMICK.INI"
  echo "Pommick's desktop, an icon for each menu, is in $windir/POMMICK.INI."
else
  echo "Keeping $windir/POMMICK.INI (Pommick's desktop); \`make demo-sample\` makes it anew."
fi
# Something to migrate: the folders of the sample Start Menu that are
# missing (all of them, fresh), as real shortcuts.
if [ "$fresh" = 1 ]; then only_missing=(); else only_missing=(/missing); fi
wine "$bin/startmenu.exe" "${only_missing[@]}" "$(winepath -w "$here/demo/start-menu.txt")"

if [ "$mode" = show ]; then
  cat <<'TEXT'
Pommick's icons are in the Wine desktop window. Press on "Tools", "Games" or
"System": the menu opens under the held button; let go on a cell to start its
program (or click a cell). "New menu" is a menu icon not set up yet: click it
to set up a new menu. "Migrate" starts the migrate utility with the group
server, which offers the Start Menu's folders as Program Manager's groups.
The right button on an icon opens Pommick's settings; its Exit ends Pommick
and the demo, which then asks the programs started from it to close.
Ctrl+C here ends the demo and every program in its Wine session at once.
TEXT
  # Ctrl+C reaches this script as the TERM of with-wine.
  trap 'wineserver -k; exit 143' TERM
  wine "$install_win\\POMMICK.EXE" &
  # In the background, so that the TERM is taken at once.
  wine "$bin/session.exe" wait POMMICK.EXE VIMBREL.EXE VLMIGRAT.EXE &
  wait $! || exit 1
  trap - TERM
  echo "Pommick has ended: the demo asks the other programs of its session to close."
  if ! left=$(wine "$bin/session.exe" close 10); then
    echo "$left"
    echo "They keep the Wine session of $WINEPREFIX; it ends by itself after the"
    echo "last of them (WINEPREFIX=$WINEPREFIX wineserver -k ends them at once)."
  fi
  exit 0
fi

# Headless: the desktop on the private Xvfb, a press held on "Tools", and the
# picture of the open menu.
shot=$mode
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The pixel (x, y) of a picture as "r,g,b".
pixel() {
  convert "$1" -crop "1x1+$2+$3" -format '%[fx:int(255*r+.5)],%[fx:int(255*g+.5)],%[fx:int(255*b+.5)]' info: 2>/dev/null || true
}
take() { import -window root "$1" 2>/dev/null || true; }
# Waits (bounded) until the pixel (x, y) of the screen is COLOUR.
wait_pixel() {
  local x=$1 y=$2 colour=$3
  for _ in $(seq 1 300); do
    take "$tmp/now.png"
    [ "$(pixel "$tmp/now.png" "$x" "$y")" = "$colour" ] && return 0
    sleep 0.1
  done
  echo "demo: the screen's pixel ($x,$y) never became $colour" >&2
  return 1
}
# Takes pictures until two in a row are the same.
settle() {
  take "$1"
  for _ in $(seq 1 50); do
    sleep 0.2
    take "$tmp/next.png"
    if cmp -s <(convert "$1" rgb:-) <(convert "$tmp/next.png" rgb:-); then return 0; fi
    mv "$tmp/next.png" "$1"
  done
}

# A value of a settings file as the platform reads it: names without regard
# to case, the first of a key, blanks around the value dropped.
ini_get() {
  awk -v sec="$2" -v key="$3" '
    function trim(s) { gsub(/^[ \t]+|[ \t\r]+$/, "", s); return s }
    { sub(/\r$/, "") }
    /^[ \t]*\[/ { s = $0; sub(/^[ \t]*\[/, "", s); sub(/\].*$/, "", s); in_sec = tolower(trim(s)) == tolower(sec); next }
    in_sec && index($0, "=") && tolower(trim(substr($0, 1, index($0, "=") - 1))) == tolower(key) {
      print trim(substr($0, index($0, "=") + 1)); exit
    }' "$1"
}

# An integer value, as the platform reads one: the digits it starts with, or 0.
ini_int() {
  local v
  v=$(ini_get "$@")
  if [[ $v =~ ^([+-]?)([0-9]{1,9}) ]]; then echo "${BASH_REMATCH[1]/+/}$((10#${BASH_REMATCH[2]}))"; else echo 0; fi
}

# The menu pressed on: "Tools", or the first of the list when the kept file
# has none; its Pommick icon is the one with the menu icon form of its name.
vini="$windir/VIMBREL.INI" pini="$windir/POMMICK.INI"
menu=Tools
[ -n "$(ini_get "$vini" Tools Expand)" ] || menu=$(ini_get "$vini" "Vimbrel menu list" "Menu 1")
icon_x="" icon_y=""
count=$(ini_int "$pini" General NumIcons)
for ((k = 0; k < count && k < 4096; ++k)); do
  args=$(ini_get "$pini" "Icon$k" Arguments)
  if [ "${args,,}" = "%s \"${menu,,}\"" ]; then
    icon_x=$(ini_int "$pini" "Icon$k" XPos); icon_y=$(ini_int "$pini" "Icon$k" YPos)
    break
  fi
done
[ -n "$icon_x" ] || { echo "demo: POMMICK.INI has no icon of the menu \"$menu\"; \`make demo-sample\` puts the sample there" >&2; exit 1; }
# Where the menu stands (its origin, direction and icon count), and its
# Config icon, the cell painted last: the one farthest from the origin.
ox=$(ini_int "$vini" "$menu" OriginX); oy=$(ini_int "$vini" "$menu" OriginY)
n=$(ini_int "$vini" "$menu" NumIcons); cells=$((n + 1))
case $(ini_int "$vini" "$menu" Expand) in
  1004) left=$((ox + 20)); top=$((oy - 20)); cx=$((left + 40 * n)); cy=$top ;;
  1005) left=$((ox - 20)); top=$((oy - 40 * cells - 20)); cx=$left; cy=$top ;;
  1006) left=$((ox - 20)); top=$((oy + 20)); cx=$left; cy=$((top + 40 * n)) ;;
  *) left=$((ox - 40 * cells - 20)); top=$((oy - 20)); cx=$left; cy=$top ;;
esac

wine "$install_win\\POMMICK.EXE" &
# The icon is on the screen once its square holds more than a colour or two.
for _ in $(seq 1 300); do
  take "$tmp/now.png"
  colours=$(convert "$tmp/now.png" -crop "32x32+$((icon_x - 16))+$((icon_y - 16))" -format '%k' info: 2>/dev/null || echo 0)
  [ "$colours" -gt 2 ] && break
  sleep 0.1
done
[ "$colours" -gt 2 ] || { echo "demo: Pommick's icon \"$menu\" never appeared" >&2; exit 1; }
settle "$tmp/desktop.png"
xdotool mousemove "$icon_x" "$icon_y" mousedown 1
# The Config icon's face, inside its raised edge.
wait_pixel $((cx + 2)) $((cy + 2)) 192,192,192
settle "$shot"
# Let go beside the menu's cells: the menu stays open and starts nothing.
xdotool mouseup 1
# The sample's icons and the open menu, with a little room around them;
# other desktops are shown whole.
if [ "$menu,$icon_x,$icon_y,$ox,$oy" = "Tools,160,400,160,400" ] && cmp -s "$here/demo/VIMBREL.INI" "$vini"; then
  convert "$shot" -crop 1120x120+100+330 +repage "$shot"
fi
echo "Screenshot: $shot"
