#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for the given time, all at once,
# each on its own corpus under the build tree (kept between runs, seeded from
# fuzz/seeds/<target> when there is one), and prints the executions done.
#
#   fuzz.sh BUILDDIR SECONDS
set -euo pipefail

build=$(realpath "$1")
seconds=$2
src=$(cd "$(dirname "$0")/.." && pwd)

targets=()
for t in "$build"/bin/*_fuzz; do [ -x "$t" ] && targets+=("$t"); done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build/bin" >&2; exit 1; }

pids=()
for t in "${targets[@]}"; do
  name=$(basename "$t")
  corpus=$build/corpus/$name
  mkdir -p "$corpus" "$build/crashes/$name"
  [ -d "$src/fuzz/seeds/$name" ] && cp -n "$src/fuzz/seeds/$name"/* "$corpus"/ 2>/dev/null || true
  "$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/crashes/$name/" \
      "$corpus" >"$build/$name.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  name=$(basename "${targets[$i]}")
  if wait "${pids[$i]}"; then result=ok; else result="FAILED (see $build/$name.log)"; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log" | tail -1)
  echo "$name: ${runs:-?} executions in ${seconds}s, $result"
done
exit $status
