#!/usr/bin/env bash
# The package as a user gets it: the zip of `make dist`, unpacked into a
# fresh Wine prefix (C:\Vimbrel), checked by package_check.exe inside that
# prefix's own session; then `make install`'s script into another fresh
# prefix, and its desktop file. PACKAGE_NAME is the name the build gives the
# zip (the build directory's package-name.txt, which `make dist` uses).
#
#   package_test.sh BIN_DIR WORK_DIR PACKAGE_NAME
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(realpath "$1"); work=$(realpath -m "$2"); name=$3
fail() { echo "package_test: $*" >&2; exit 1; }

# The package is named by the product and its version.
[ "$name" = "vimbrel-1.21.zip" ] || fail "the build names the package $name, not vimbrel-1.21.zip"
zip="$work/$name"

# What a user runs carries no debugging sections and no symbols: the
# build's own copies, the zip's and the installed ones.
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null || fail "no $objdump to look into the programs"
stripped() {
  local f sections
  for f in "$@"; do
    [ -f "$f" ] || continue
    sections=$("$objdump" -h "$f") || fail "$objdump cannot read $f"
    if grep -qE 'DEBUGGING|[[:space:]]\.debug' <<<"$sections"; then
      fail "$f carries debugging sections: $(grep -oE '\.debug[a-z_]*' <<<"$sections" | sort -u | tr '\n' ' ')"
    fi
    "$objdump" -t "$f" | grep -qx 'no symbols' || fail "$f carries a symbol table"
  done
}
shipped=(VIMBREL.EXE VLMIGRAT.EXE POMMICK.EXE CTL3D.DLL groupserver.exe)
stripped "${shipped[@]/#/$bin/}"

rm -rf "$work"
mkdir -p "$work"
"$root/scripts/package.sh" zip "$bin" "$zip" >/dev/null
unzip -q "$zip" -d "$work/zip"
stripped "$work/zip/Vimbrel/"*.EXE "$work/zip/Vimbrel/"*.exe "$work/zip/Vimbrel/"*.DLL
for f in VIMBREL.EXE POMMICK.EXE CTL3D.DLL README.TXT VIMBREL.INI POMMICK.INI SETTINGS.TXT; do
  unzip -l "$zip" "Vimbrel/$f" >/dev/null || fail "the zip has no Vimbrel/$f"
done
# Its texts speak to a Windows user: no hedging about what is there, no make
# targets or source paths.
unzip -p "$zip" Vimbrel/README.TXT | grep -qi 'when included' &&
  fail "README.TXT hedges about files of the zip"
unzip -p "$zip" Vimbrel/VIMBREL.INI | grep -qiE 'make |docs/|scripts/' &&
  fail "the sample VIMBREL.INI speaks of the source tree"
for f in VLMIGRAT.EXE groupserver.exe VIMBREL.HLP VLMIGRAT.HLP; do
  if [ -f "$bin/$f" ]; then
    unzip -l "$zip" "Vimbrel/$f" >/dev/null || fail "the build has $f, the zip not"
  fi
done

# The zip into the fresh prefix (made by with-wine), README.TXT's step 1.
"$root/scripts/with-wine" "$work/unpacked" -- bash -c '
  set -e
  unzip -q "$1" -d "$WINEPREFIX/drive_c"
  wine "$2/package_check.exe"
' _ "$zip" "$bin"

# make install into an existing prefix (made first), with its desktop file.
apps="$work/applications"
"$root/scripts/with-wine" "$work/installed" -- true
VIMBREL_DESKTOP_DIR="$apps" "$root/scripts/install.sh" "$bin" "$work/installed" >/dev/null
installed="$work/installed/drive_c/Program Files/Vimbrel"
for f in VIMBREL.EXE POMMICK.EXE CTL3D.DLL README.TXT; do
  [ -f "$installed/$f" ] || fail "install put no $f into $installed"
done
for f in VLMIGRAT.EXE groupserver.exe; do
  if [ -f "$bin/$f" ]; then
    [ -f "$installed/$f" ] || fail "the build has $f, install put none into $installed"
  fi
done
for f in VIMBREL.INI POMMICK.INI; do
  [ -f "$work/installed/drive_c/windows/$f" ] || fail "install put no $f into the Windows directory"
done
stripped "$installed/"*.EXE "$installed/"*.exe "$installed/"*.DLL
grep -qxF 'Exec=env WINEPREFIX="'"$work/installed"'" wine "'"$installed"'/POMMICK.EXE"' \
  "$apps/vimbrel-pommick.desktop" || fail "the desktop file does not start the installed Pommick"
grep -qxF 'Exec=env WINEPREFIX="'"$work/installed"'" wine "'"$installed"'/groupserver.exe" /run VLMIGRAT.EXE' \
  "$apps/vimbrel-migrate.desktop" || fail "the desktop file does not start the installed utility"
# A second install keeps the user's files.
echo "; mine" >>"$work/installed/drive_c/windows/VIMBREL.INI"
VIMBREL_DESKTOP_DIR="$apps" "$root/scripts/install.sh" "$bin" "$work/installed" >/dev/null
tail -n 1 "$work/installed/drive_c/windows/VIMBREL.INI" | grep -qxF "; mine" ||
  fail "a second install replaced the user's VIMBREL.INI"
# The desktop file's command, run as a desktop would run it: Pommick runs
# in that prefix.
pommick_running() {
  local f
  for f in $(grep -lis 'pommick\.exe' /proc/[0-9]*/cmdline 2>/dev/null); do
    tr '\0' '\n' <"${f%cmdline}environ" 2>/dev/null | grep -qxF "WINEPREFIX=$1" && return 0
  done
  return 1
}
export -f pommick_running
"$root/scripts/with-wine" "$work/installed" -- bash -c '
  cmd=$(sed -n "s/^Exec=//p" "$1")
  eval "$cmd" &
  for _ in $(seq 1 300); do
    pommick_running "$WINEPREFIX" && exit 0
    sleep 0.1
  done
  echo "package_test: the desktop file did not start Pommick" >&2
  exit 1
' _ "$apps/vimbrel-pommick.desktop"
rm -rf "$work"
echo "package_test: passed"
