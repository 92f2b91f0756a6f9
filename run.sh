#!/usr/bin/env bash
# Installs what is missing, builds, and starts Velaquin in ships/ so that Knorr.ship opens.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

cd ships
exec ../build/default/ui/velaquin "$@"
