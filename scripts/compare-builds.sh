#!/usr/bin/env bash
# Checks that two builds compute the same results to the byte: a trajectory and a polar of two
# sample ships, made by each build's velaquin-cli. The engine is built for reproducible floating
# point, so any difference between, say, the optimised and the sanitizer build is a fault.
#
#   scripts/compare-builds.sh build/default build/asan
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR BUILD_DIR" >&2
  exit 2
fi

out=$(mktemp -d "${TMPDIR:-/tmp}/velaquin-compare.XXXXXX")
trap 'rm -rf "$out"' EXIT

# A ship with one sail group and one with several, whose sails shade each other: a turning reach
# and a run for 2000 steps each, and a beam reach under the calibrated model; polars from
# close-hauled to running under each model. Every run must end normally (no capsize): set -e stops
# the script otherwise.
run_all() {
  local cli=$1/cli/velaquin-cli name=$2
  "$cli" simulate ships/Knorr.ship --csv --steps 2000 --speed-x 2 --wind-dir 60 --wind-speed 3 --rudder 2 \
    --trim 0:50 >"$out/$name-knorr-trajectory.csv"
  "$cli" simulate ships/Brig.ship --csv --steps 2000 --speed-x 1 --wind-dir 20 --wind-speed 7 --rudder -2 \
    --trim 0:70 --trim 1:70 --trim 2:60 >"$out/$name-brig-trajectory.csv"
  "$cli" simulate ships/Brig.ship --physics calibrated --csv --steps 2000 --speed-x 1 --wind-dir 100 \
    --wind-speed 9 --rudder -3 --trim 0:20 --trim 1:-15 --trim 2:40 >"$out/$name-brig-calibrated-trajectory.csv"
  "$cli" polar ships/Knorr.ship --csv --wind-speeds 3,8 --angles 40:180:35 >"$out/$name-knorr-polar.csv"
  "$cli" polar ships/Brig.ship --csv --wind-speeds 5 --angles 50:170:40 >"$out/$name-brig-polar.csv"
  "$cli" polar ships/Brig.ship --physics calibrated --csv --wind-speeds 6 --angles 45:165:40 \
    >"$out/$name-brig-calibrated-polar.csv"
}

run_all "$1" first
run_all "$2" second
status=0
for made in "$out"/first-*.csv; do
  result=${made#"$out"/first-}
  if [ ! -s "$made" ]; then
    echo "$result: nothing computed" >&2
    status=1
  elif ! cmp -s "$made" "$out/second-$result"; then
    echo "$result differs between $1 and $2:" >&2
    diff "$made" "$out/second-$result" | head -n 6 >&2 || true
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "$1 and $2 compute the same trajectories and polars to the byte."
exit "$status"
