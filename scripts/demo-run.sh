#!/usr/bin/env bash
# Runs inside the demo's Wine session (see demo.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$1; mode=$2
windir="$WINEPREFIX/drive_c/windows"
# The sample goes in only where there is no VIMBREL.INI yet (or when asked
# for): menus a user made in the demo prefix stay.
if [ ! -e "$windir/VIMBREL.INI" ] || [ "${DEMO_FRESH_SAMPLE:-0}" = 1 ]; then
  cp "$here/demo/VIMBREL.INI" "$windir/VIMBREL.INI"
  echo "The sample menus of scripts/demo/VIMBREL.INI are in $windir/VIMBREL.INI."
else
  echo "Keeping $windir/VIMBREL.INI; \`make demo-sample\` puts the fresh sample there."
fi

export RUNEXACT_CMDLINE="$(winepath -w "$bin/VIMBREL.EXE") \"Tools\""
if [ "$mode" = show ]; then
  echo "The menu \"Tools\" is open in the Wine desktop window; click beside it or press Escape or Alt+F4 to close it."
  RUNEXACT_WAIT=1 wine "$bin/runexact.exe"
  exit 0
fi

# Headless: start the menu, wait until its cells are painted, take a picture.
wine "$bin/runexact.exe"
shot=$mode
# The "Tools" menu unrolls to the right of (400,300): cells from x 420 on,
# the Config icon (painted last) at x 620. Wait for its grey face, then for
# two pictures in a row to be the same.
for _ in $(seq 1 200); do
  import -window root "$shot" 2>/dev/null || true
  px=$(convert "$shot" -format '%[pixel:p{622,282}]' info: 2>/dev/null || true)
  case "$px" in *192,192,192*|*"gray(192)"*|*"grey75"*) break ;; esac
  sleep 0.1
done
for _ in $(seq 1 50); do
  sleep 0.2
  import -window root "$shot.next.png" 2>/dev/null || true
  if cmp -s <(convert "$shot" rgb:-) <(convert "$shot.next.png" rgb:-); then break; fi
  mv "$shot.next.png" "$shot"
done
rm -f "$shot.next.png"
# A little room around the menu makes the picture readable.
convert "$shot" -crop 720x240+240+180 +repage "$shot"
echo "Screenshot: $shot"
