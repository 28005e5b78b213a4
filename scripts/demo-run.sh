#!/usr/bin/env bash
# Runs inside the demo's Wine bench (see demo.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$1; mode=$2
windir="$WINEPREFIX/drive_c/windows"
cp "$here/demo/VIMBREL.INI" "$windir/VIMBREL.INI"

export RUNEXACT_CMDLINE="$(winepath -w "$bin/VIMBREL.EXE") \"Tools\""
if [ "$mode" = show ]; then
  echo "The menu \"Tools\" is open in the Wine desktop window; click beside it or press Escape or Alt+F4 to close it."
  RUNEXACT_WAIT=1 wine "$bin/runexact.exe"
  exit 0
fi

# Headless: start the menu, wait until its cells are painted, take a picture.
wine "$bin/runexact.exe"
shot=$mode
# The "Tools" menu unrolls to the right of (400,300): its first cell spans
# x 420..459, y 280..319. Wait for the grey face of the cells.
for _ in $(seq 1 200); do
  import -window root "$shot" 2>/dev/null || true
  px=$(convert "$shot" -format '%[pixel:p{430,285}]' info: 2>/dev/null || true)
  case "$px" in *192,192,192*|*"gray(192)"*|*"grey75"*) break ;; esac
  sleep 0.1
done
# A little room around the menu makes the picture readable.
convert "$shot" -crop 720x240+240+180 +repage "$shot"
echo "Screenshot: $shot"
