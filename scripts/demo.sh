#!/usr/bin/env bash
# The demo: a prefix of its own with a sample VIMBREL.INI of three menus whose
# icons are programs that Wine ships, and the menu "Tools" opened in a Wine
# virtual desktop. With a display it stays on the screen until closed;
# without one it runs on a private Xvfb and leaves a screenshot.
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
