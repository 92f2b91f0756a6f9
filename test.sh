#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test once: the default build (window
# and 3D test programs each on a virtual X display of their own, with Mesa's software OpenGL),
# then every test again under the address, leak and undefined-behaviour sanitizers, and checks
# that both builds compute the same trajectories and polars to the byte. The benchmarks are built,
# not run. Says how long each phase took.
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)
# Tests that need a display start their own; no test may reach the one this script runs under.
unset DISPLAY WAYLAND_DISPLAY
timings=()
started=$(date +%s.%N)

seconds_since() { awk -v from="$1" -v to="$(date +%s.%N)" 'BEGIN { printf "%.1f", to - from }'; }
report_timings() {
  echo
  echo "Phase timings:"
  local line
  for line in "${timings[@]}"; do echo "  $line"; done
  echo "  total: $(seconds_since "$started") s"
}
trap report_timings EXIT

# Runs one phase and keeps its wall time, also when it fails.
phase() {
  local name=$1
  shift
  local start
  start=$(date +%s.%N)
  echo "== $name"
  local status=0
  "$@" || status=$?
  local took
  took=$(seconds_since "$start")
  timings+=("$(printf '%-24s %7s s' "$name" "$took")$([ "$status" -eq 0 ] || echo "  FAILED")")
  echo "== $name: $took s"
  return "$status"
}

phase "install" scripts/install-deps.sh

phase "configure default" cmake --preset default
phase "build default" cmake --build --preset default -j "$jobs"
phase "test default" ctest --preset default -j "$jobs"
# The Debian package: built, unpacked into a scratch root and checked.
phase "package" scripts/check-package.sh build/default

phase "configure asan" cmake --preset asan
phase "build asan" cmake --build --preset asan -j "$jobs"
phase "test asan" ctest --preset asan -j "$jobs"

phase "same results" scripts/compare-builds.sh build/default build/asan

echo "All tests passed."
