#!/usr/bin/env bash
# The demo as `make demo` runs it on a user's display (here an Xvfb of this
# test's own), in a prefix of its own, for ROUNDS rounds (2 when not given),
# each from the fresh sample: demo_check.exe, run inside the demo's session,
# migrates the sample Start Menu into a new menu and starts a program from
# it, and runs first-run setup, each closing and restarting Pommick; the
# demo must still run afterwards. Then the check ends Pommick as a user
# does, and the demo must end, having asked the program started from the
# new menu to close, and the prefix's Wine session must end by itself.
#
#   demo_test.sh BIN_DIR WORK_DIR [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(realpath "$1"); work=$(realpath -m "$2"); rounds=${3:-2}
fail() { echo "demo_test: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
unset WINEPREFIX DEMO_HEADLESS DEMO_FRESH_SAMPLE

xvfb_pid="" demo_pid=""
cleanup() {
  set +e
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null && wait "$demo_pid" 2>/dev/null
  WINEPREFIX=$prefix wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

. "$here/session_lib.sh"
# The "user's display".
start_display
pommick_runs() { [ -n "$(prefix_processes 'pommick\.exe')" ]; }
demo_ended() { ! kill -0 "$demo_pid" 2>/dev/null; }
no_notepad() { [ -z "$(prefix_processes 'notepad\.exe')" ]; }
no_server() { [ -z "$(prefix_processes 'wineserver')" ]; }
check() { "$root/scripts/with-wine" "$prefix" --user-display -- wine "$bin/demo_check.exe" "$@"; }

for round in $(seq 1 "$rounds"); do
  log=$work/demo-$round.log
  DEMO_FRESH_SAMPLE=1 "$root/scripts/demo.sh" "$bin" "$prefix" "$work" >"$log" 2>&1 &
  demo_pid=$!
  # The first round makes the prefix.
  wait_for 240 pommick_runs || fail "round $round: the demo's Pommick did not start: $(cat "$log")"
  check --gtest_filter='Demo.*:-Demo.EndingPommick*' || fail "round $round: the check failed"
  kill -0 "$demo_pid" 2>/dev/null || fail "round $round: the demo ended during the restarts: $(cat "$log")"
  check --gtest_filter='Demo.EndingPommick*' || fail "round $round: Pommick could not be ended"
  wait_for 60 demo_ended || fail "round $round: the demo runs on after Pommick's end"
  rc=0; wait "$demo_pid" || rc=$?
  demo_pid=""
  [ "$rc" -eq 0 ] || fail "round $round: the demo ended with $rc: $(cat "$log")"
  if grep -q 'No such process' "$log"; then fail "round $round: the demo printed: $(cat "$log")"; fi
  grep -qF "Pommick has ended" "$log" || fail "round $round: the demo did not say it ended: $(cat "$log")"
  wait_for 20 no_notepad || fail "round $round: Notepad, started from the new menu, was not closed"
  wait_for 30 no_server || fail "round $round: the Wine session of the demo did not end by itself"
  echo "demo_test: round $round of $rounds passed"
done

# The sample Start Menu's maker refuses a list in error whole: the line is
# named, and not even the good folder before it is made.
cases=$work/bad-lists
mkdir -p "$cases"
ok_part=$'[Made Anyway]\nNotepad\tC:\\windows\\notepad.exe\n'
printf '%s' $'Notepad\tC:\\windows\\notepad.exe\n' >"$cases/1-before-any-folder"
printf '%s' "$ok_part"$'[Bad]\nNotepad\tC:\\windows\\notepad.exe\t\t\t\t0\tsideways\n' >"$cases/4-show"
printf '%s' "$ok_part"$'[Bad]\nA:B\tC:\\windows\\notepad.exe\n' >"$cases/4-caption"
printf '%s' "$ok_part"$'[Bad]\nA\tC:\\windows\\notepad.exe\t\t\t\tx\n' >"$cases/4-index"
printf '%s' "$ok_part"$'[Bad]\nA\tB\tC\tD\tE\t0\tnormal\tH\n' >"$cases/4-fields"
printf '%s' "$ok_part"$'[Bad]\nNo program\n' >"$cases/4-program"
printf '%s' "$ok_part"$'[Bad\n' >"$cases/3-folder-line"
"$root/scripts/with-wine" "$prefix" -- bash -c '
  for f in "$2"/*; do
    line=${f##*/}; line=${line%%-*}
    rc=0; out=$(wine "$1/startmenu.exe" "$(winepath -w "$f")" 2>&1) || rc=$?
    [ "$rc" -eq 1 ] || { echo "startmenu on ${f##*/} ended with $rc: $out"; exit 1; }
    grep -q "line $line:" <<<"$out" || { echo "startmenu on ${f##*/} said: $out"; exit 1; }
    [ -z "$(find "$WINEPREFIX/drive_c" -path "*/Start Menu/Programs/Made Anyway")" ] ||
      { echo "startmenu on ${f##*/} made a folder"; exit 1; }
  done' _ "$bin" "$cases" || fail "startmenu.exe took a list in error"

rm -rf "$work"
echo "demo_test: passed"
