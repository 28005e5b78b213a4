#!/usr/bin/env bash
# Installs the programs into an existing Wine prefix as a user would:
#
#   install.sh BIN_DIR WINEPREFIX
#
# The package's files go to C:\Program Files\Vimbrel; the sample VIMBREL.INI
# and a Pommick desktop for it go to the Windows directory only where there
# are none (a user's menus stay); two desktop files start Pommick and the
# migrate utility (with the group server) from the desktop's menus. Their
# folder is $XDG_DATA_HOME/applications (~/.local/share/applications), or
# VIMBREL_DESKTOP_DIR when set. Nothing is started here: the programs run
# in the prefix as any Wine program does, and its Wine server ends by
# itself after the last of them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 2 ] || { echo "usage: install.sh BIN_DIR WINEPREFIX" >&2; exit 2; }
bin=$1; prefix=$(realpath -m "$2")
[ -d "$prefix/drive_c/windows" ] || {
  echo "install.sh: $prefix is not a Wine prefix (no drive_c/windows); make one with" \
       "WINEPREFIX=$prefix wineboot" >&2
  exit 1
}
install_win='C:\Program Files\Vimbrel'
install="$prefix/drive_c/Program Files/Vimbrel"
windir="$prefix/drive_c/windows"

"$here/package.sh" stage "$bin" "$install" "$install_win"
for f in VIMBREL.INI POMMICK.INI; do
  if [ -e "$windir/$f" ]; then
    echo "Keeping $windir/$f."
  else
    mv "$install/$f" "$windir/$f"
    echo "The sample $f is in $windir/$f."
  fi
done
rm -f "$install/VIMBREL.INI" "$install/POMMICK.INI"
# Wine's own fonts (the caption buttons' Marlett, the dialogs' font), which
# Debian's Wine does not find by itself.
"$here/wine-fonts" "$prefix"

apps=${VIMBREL_DESKTOP_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/applications}
mkdir -p "$apps"
desktop="$apps/vimbrel-pommick.desktop"
cat >"$desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Pommick (Vimbrel)
Comment=Desktop icons that open Vimbrel menus
Exec=env WINEPREFIX="$prefix" wine "$install/POMMICK.EXE"
Path=$install
Categories=Utility;
Terminal=false
DESKTOP
cat >"$apps/vimbrel-migrate.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Vimbrel Migrate Utility
Comment=Fills Vimbrel menus from the Start Menu's folders and Pommick's icons
Exec=env WINEPREFIX="$prefix" wine "$install/groupserver.exe" /run VLMIGRAT.EXE
Path=$install
Categories=Utility;
Terminal=false
DESKTOP
echo "Installed into $install; start Pommick from $desktop or with:"
echo "  WINEPREFIX=$prefix wine '$install_win\\POMMICK.EXE'"
echo "and the migrate utility, with the group server, from $apps/vimbrel-migrate.desktop or with:"
echo "  WINEPREFIX=$prefix wine '$install_win\\groupserver.exe' /run VLMIGRAT.EXE"
