#!/usr/bin/env bash
# Runs the benchmarks in a Wine session of their own (see `make bench`).
set -euo pipefail
bin=$1
echo "== paint: settled settings file"; wine "$bin/paint_bench.exe" settled 21
echo "== paint: freshly written settings file"; wine "$bin/paint_bench.exe" fresh 21
echo "== launch: press on a cell to the started program"; wine "$bin/launch_bench.exe" 21
