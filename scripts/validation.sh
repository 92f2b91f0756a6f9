#!/bin/sh
# Regenerates what docs/VALIDATION.md shows: the polar diagrams of the replicas under both
# physics models (docs/validation/*.svg, drawn by velaquin-cli itself) and the table of sea-trial
# figures, printed as Markdown on standard output.
#
#   scripts/validation.sh [VELAQUIN_CLI]     (default: build/default/cli/velaquin-cli)
#
# Each figure is computed as the calibration test computes it (tests/engine/CalibrationTest.cpp).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-"$here/build/default/cli/velaquin-cli"}
ships="$here/ships"
out="$here/docs/validation"
[ -x "$cli" ] || { echo "validation.sh: no velaquin-cli at $cli (build it first)" >&2; exit 1; }
mkdir -p "$out"

# --- Polar diagrams ----------------------------------------------------------------------------
for ship in Ottar Skuldelev1-second-copy RoarEge Skuldelev5 Niagara Leda; do
  for model in simple calibrated; do
    "$cli" polar "$ships/replicas/$ship.ship" --physics "$model" --wind-speeds 4,8,12 --angles 30:180:10 \
      -o "$out/$ship-$model.svg" >/dev/null
  done
done

# --- Figures ---------------------------------------------------------------------------------
# polar SHIP MODEL WINDS ANGLES: the CSV rows, without the header.
polar() {
  "$cli" polar "$ships/$1" --physics "$2" --wind-speeds "$3" --angles "$4" --threads 2 | tail -n +2
}
# On the CSV rows: the mean or the best speed in knots, or the best speed made good to windward
# in knots or as a share of the wind speed (over the ground: speed and leeway together).
mean_kn() { awk -F, '$6 == "steady" { s += $3; n++ } $6 != "steady" { bad = 1 } END { if (bad || !n) print "-"; else printf "%.2f", s / n * 3600 / 1852 }'; }
best_kn() { awk -F, '$6 == "steady" && $3 > b { b = $3 } END { printf "%.2f", b * 3600 / 1852 }'; }
vmg() {
  awk -F, -v share="$1" '$6 == "steady" && $3 > 0 {
      a = $2 * 3.14159265358979 / 180; l = $4 * 3.14159265358979 / 180
      v = $3 * cos(a) - $3 * sin(l) / cos(l) * sin(a); if (v > b) { b = v; at = $2; w = $1 } }
    END { if (share) printf "%.3f (at %d deg)", b / w, at; else printf "%.2f (at %d deg)", b * 3600 / 1852, at }'
}

fair=90,120,150
reaching=90,110,130,150
upwind=50,55,60,65,70,75,80
row() {  # SHIP FIGURE BAND MEASURE WINDS ANGLES [ARGUMENT]
  ship=$1 figure=$2 band=$3 measure=$4 winds=$5 angles=$6
  simple=$(polar "$ship" simple "$winds" "$angles" | $measure ${7:-})
  calibrated=$(polar "$ship" calibrated "$winds" "$angles" | $measure ${7:-})
  echo "| $ship | $figure | $band | $simple | $calibrated |"
}
echo "| ship | figure (condition) | band | simple | calibrated |"
echo "|---|---|---|---|---|"
row replicas/Ottar.ship "average in a fair wind, 5-7 kn (mean at 90/120/150 deg, 5 m/s)" "4.0-8.4 kn" mean_kn 5 $fair
row replicas/Ottar.ship "top, about 13 kn (best at 90-150 deg, 16 m/s)" "10.4-15.6 kn" best_kn 16 $reaching
row replicas/Skuldelev1-second-copy.ship "average in a fair wind, 5-7 kn (as Ottar)" "4.0-8.4 kn" mean_kn 5 $fair
row replicas/Skuldelev1-second-copy.ship "top, about 13 kn (as Ottar)" "10.4-15.6 kn" best_kn 16 $reaching
row replicas/RoarEge.ship "average in a fair wind, 4-5 kn (as Ottar)" "3.2-6.0 kn" mean_kn 5 $fair
row replicas/RoarEge.ship "top, 8-10 kn (as Ottar)" "6.4-12.0 kn" best_kn 16 $reaching
row replicas/Skuldelev5.ship "holds 5-6 kn, beam and quarter wind (mean at 90/135 deg, 5 m/s)" "4.0-7.2 kn" mean_kn 5 90,135
row replicas/Skuldelev5.ship "makes good just under 2 kn beating in a strong wind (12 m/s)" "1.52-2.28 kn" vmg 12 $upwind 0
row Knorr.ship "makes good 0.1 of the wind speed to windward (6 m/s)" "0.08-0.12" vmg 6 $upwind 1
row replicas/Ottar.ship "makes good 0.1 of the wind speed to windward (6 m/s)" "0.08-0.12" vmg 6 $upwind 1
row replicas/Niagara.ship "top, about 12 kn (best at 90-150 deg, 12 m/s)" "9.6-14.4 kn" best_kn 12 $reaching
row replicas/Leda.ship "large, 13 kn (best at 110-150 deg, 12 m/s)" "10.4-15.6 kn" best_kn 12 110,130,150
row replicas/Leda.ship "close-hauled, 10 kn (70 deg, 12 m/s)" "8-12 kn" mean_kn 12 70

# --- Pointing, and speed against wind and waves ------------------------------------------------
echo
echo "| sample ship | band | best-VMG angle at 6 / 10 m/s, simple | calibrated |"
echo "|---|---|---|---|"
for ship in Knorr Cog Brig Frigate Cutter Caravel Xebec; do
  case $ship in Cutter|Caravel|Xebec) band="45-60 deg" ;; *) band="60-75 deg" ;; esac
  angles() { for wind in 6 10; do polar "$ship.ship" "$1" $wind 40,45,50,55,60,65,70,75,80,90 | vmg 0; echo; done | sed 's/.*(at \([0-9]*\) deg)/\1/' | paste -sd/ -; }
  echo "| $ship | $band | $(angles simple) | $(angles calibrated) |"
done
echo
echo "| sample ship | largest speed / wind speed, simple | calibrated | largest Froude number, simple | calibrated |"
echo "|---|---|---|---|---|"
for ship in Knorr Cog Brig Frigate Cutter Caravel Xebec; do
  length=$(sed -n '7p' "$ships/$ship.ship" | tr -d '\r')  # the hull's length, the first line of [Hull]
  largest() {
    polar "$ship.ship" "$1" 8,16 60,90,120,150,180 |
      awk -F, -v l="$length" '$6 == "steady" { r = $3 / $1; f = $3 / sqrt(9.81 * l); if (r > rr) rr = r; if (f > ff) ff = f }
        END { printf "%.2f|%.2f", rr, ff }'
  }
  simple=$(largest simple) calibrated=$(largest calibrated)
  echo "| $ship | ${simple%|*} | ${calibrated%|*} | ${simple#*|} | ${calibrated#*|} |"
done
