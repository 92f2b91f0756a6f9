#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks, the fuzzer and the program
# need. Idempotent: when everything is present it only asks dpkg and returns.
set -euo pipefail

packages=(
  # compilers and build tools
  g++ clang libclang-rt-14-dev cmake ninja-build pkg-config
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the window and the 3D layer
  qt6-base-dev libqt6opengl6-dev qt6-qpa-plugins libgl-dev libgl1-mesa-dri libglx-mesa0
  fonts-dejavu-core
  # the italic serif of the plan drawings
  fonts-dejavu-extra
  # polar diagrams: SVG output and the window's chart
  qt6-svg-dev qt6-charts-dev
  # headless display for GUI and render tests
  xvfb xauth
  # the Debian package: building it (dependencies computed from the binaries) and checking the
  # desktop file, the AppStream metainfo, the man pages and the file type it holds
  dpkg-dev file desktop-file-utils appstream man-db groff-base bash-completion shared-mime-info libglib2.0-bin
  # the user guide's pictures of the window (scripts/make-screenshots.sh): keys sent to it
  xdotool
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
