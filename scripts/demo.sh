#!/usr/bin/env bash
# The demo: a prefix of its own with the programs installed, a sample
# VIMBREL.INI of three menus whose icons are programs that Wine ships, a sample
# Start Menu to migrate, and our Pommick showing a desktop icon for each menu
# in a Wine virtual desktop. Without a display (or with DEMO_HEADLESS=1) it
# runs on a private Xvfb, opens the menu "Tools" by a press on its icon and
# leaves a screenshot.
#
#   demo.sh BIN_DIR PREFIX BUILD_DIR
#
# How its Wine session ends. On a display: when the user ends Pommick; the
# restarts that setup, configuration and migration make do not end it. The
# other programs of the session are then asked to close, and those that stay
# keep the session until they end (see demo-run.sh); Ctrl+C ends everything
# at once. Headless: with the screenshot, everything in it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "$1"); prefix=$2; build=$(realpath "$3")

if [ -n "${DISPLAY:-}" ] && [ "${DEMO_HEADLESS:-0}" != 1 ]; then
  exec "$here/with-wine" "$prefix" --user-display -- "$here/demo-run.sh" "$bin" show
else
  exec "$here/with-wine" "$prefix" -- "$here/demo-run.sh" "$bin" "$build/demo.png"
fi
