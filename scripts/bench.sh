#!/usr/bin/env bash
# Runs the benchmarks in a Wine session of their own (see `make bench`).
set -euo pipefail
bin=$1
# Every paint case: the own and the real 26-icon menu; 1, 500 and 1,000 menus
# in the file; settled and freshly written.
echo "== paint: process start to the finished picture, beside the floor"; wine "$bin/paint_bench.exe" 21
# The launch, road and properties benchmarks' native X helper presses through
# the X test extension (libxtst-dev); without it they press with SendInput.
if cc -O2 -Wall -Wextra -Werror "$(dirname "$0")/../bench/xclick.c" -lXtst -lX11 -o "$bin/xclick"; then
  export VIMBREL_XCLICK="$(cd "$bin" && pwd)/xclick"
fi
echo "== launch: press (SendInput and a real X click) on a cell to the started program"
wine "$bin/launch_bench.exe" 21
echo "== road: press on our Pommick's menu icon (SendInput and a real X press) to the menu painted, the 5-icon and the 26-icon menu"
wine "$bin/road_bench.exe" 21
echo "== properties: a real X right click on a menu's icon to the icon properties dialog painted, beside the floor"
wine "$bin/properties_bench.exe" 21
echo "== setup: OK in first-run setup to our Pommick's icons back, beside Pommick's own start"
wine "$bin/setup_bench.exe" 21
echo "== drag: config mode, each pointer move of an icon drag and a window move to the picture, beside the floor"
wine "$bin/drag_bench.exe" 201
echo "== migrate: the utility's start to its main dialog painted (with and without CTL3D.DLL) and a 26-item group into a new menu (picker OK to the last write), each beside its floor; the group icons dialog's start with 500 items"
wine "$bin/migrate_bench.exe" 21
