#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the default build (GUI and 3D
# tests under a virtual X display with Mesa's software OpenGL), then the engine under the
# address and undefined-behaviour sanitizers. The benchmarks are built, not run.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

jobs=$(nproc)
cmake --preset default
cmake --build --preset default -j "$jobs"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
export LIBGL_ALWAYS_SOFTWARE=1
# Now and then a test process cannot connect to the virtual display ("could not connect to
# display") and aborts before its first line; a test that fails is run once more, so that only a
# failure seen twice fails the run.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset default -j "$jobs" --repeat until-pass:2
# The Debian package: built, unpacked into a scratch root and checked.
scripts/check-package.sh build/default

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs"

echo "All tests passed."
