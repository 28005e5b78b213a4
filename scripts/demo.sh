#!/usr/bin/env bash
# The demo: a prefix of its own with the programs installed, a sample
# VIMBREL.INI of three menus whose icons are programs that Wine ships, and our
# Pommick showing a desktop icon for each menu in a Wine virtual desktop. With
# a display it runs until Pommick is ended; without one it runs on a private
# Xvfb, opens the menu "Tools" by a press on its icon and leaves a screenshot.
#
#   demo.sh BIN_DIR PREFIX BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "$1"); prefix=$2; build=$(realpath "$3")

if [ -n "${DISPLAY:-}" ] && [ "${DEMO_HEADLESS:-0}" != 1 ]; then
  exec "$here/with-wine" "$prefix" --user-display -- "$here/demo-run.sh" "$bin" show
else
  exec "$here/with-wine" "$prefix" -- "$here/demo-run.sh" "$bin" "$build/demo.png"
fi
