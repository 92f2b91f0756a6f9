#!/usr/bin/env bash
# Makes the user guide's pictures (docs/images/) from the programs themselves, so that they show
# Velaquin as it is: the window under a virtual X display, driven by keys, and the command-line
# tool's plans, polar diagram and 3D view. Run it from a configured build folder (default
# build/default) after changing what they show, and commit the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
images=$PWD/docs/images
mkdir -p "$images"

nice cmake --build "$build" --target velaquin velaquin-cli velaquin_asset_tool
cli=$PWD/$build/cli/velaquin-cli
export LIBGL_ALWAYS_SOFTWARE=1

"$cli" plan ships/Frigate.ship -o "$images/plan.png" --width 900 --height 560
"$cli" polar ships/Knorr.ship --wind-speeds 4,6 -o "$images/polar.png"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$cli" render ships/Knorr.ship -o "$images/sailing.png" --width 763 --height 480 --camera tracking \
  --heading 30 --heel 6 --trim 0:35

# The window, with settings and recovery files of its own: the user's stay untouched.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp ships/Knorr.ship "$scratch/"
cat >"$scratch/window.sh" <<'SCRIPT'
set -euo pipefail
build=$1 images=$2
cd "$HOME"
"$build/ui/velaquin" Knorr.ship &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT
# The window's caption names the file it shows ("Knorr.ship - Velaquin"); a minute at most.
window=$(timeout 60 xdotool search --sync --onlyvisible --name ' - Velaquin$' | head -1) || {
  echo "make-screenshots: the window did not appear" >&2
  exit 1
}
shoot() {
  sleep 2  # the window draws its 3D view on its own time
  "$build/packaging/velaquin_asset_tool" screen "$window" "$images/$1"
}
xdotool windowfocus --sync "$window"
xdotool key F3  # the tracking camera
shoot window.png
# The Knorr's square sail: the fifth line of the tree.
xdotool mousemove --window "$window" 80 83 click 1
shoot design.png
SCRIPT
HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data \
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$scratch/window.sh" "$PWD/$build" "$images"
echo "Pictures written to $images."
