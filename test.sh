#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test once: the default build (window
# and 3D test programs each on a virtual X display of their own, with Mesa's software OpenGL),
# then the engine under the address and undefined-behaviour sanitizers. The benchmarks are built,
# not run.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

jobs=$(nproc)
# Tests that need a display start their own; no test may reach the one this script runs under.
unset DISPLAY WAYLAND_DISPLAY
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
# The Debian package: built, unpacked into a scratch root and checked.
scripts/check-package.sh build/default

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs"

echo "All tests passed."
