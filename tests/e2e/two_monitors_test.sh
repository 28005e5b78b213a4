#!/usr/bin/env bash
# The screen tests of a desktop of two monitors side by side, in a Wine
# session of their own (Wine's virtual desktop is always one monitor). The
# prefix is made once in WORK_DIR and kept.
#
#   two_monitors_test.sh TEST_PROGRAM WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
program=$(realpath "$1"); work=$(realpath -m "$2")
mkdir -p "$work"
exec "$root/scripts/with-wine" "$work/prefix" --two-monitors -- \
  wine "$program" --gtest_filter='TwoMonitors.*'
