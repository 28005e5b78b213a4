# What the script tests that run a user's session share; sourced after they
# set `work` (their folder), `prefix` (their Wine prefix) and `fail`.

# Starts the "user's display", an Xvfb of the test's own, and exports DISPLAY;
# its process id in xvfb_pid.
start_display() {
  mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 30 num <"$work/displayfd" || fail "Xvfb did not start"
  export DISPLAY=:$num
}

# The processes of the prefix whose command line matches PATTERN.
prefix_processes() {
  local f d
  for f in $(grep -lisE "$1" /proc/[0-9]*/cmdline 2>/dev/null); do
    d=${f%/cmdline}
    { tr '\0' '\n' <"$d/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" && echo "${d#/proc/}"
  done
  return 0
}

# Waits at most SECONDS until COMMAND succeeds.
wait_for() {
  local seconds=$1; shift
  for _ in $(seq 1 $((seconds * 10))); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}
