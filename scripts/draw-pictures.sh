#!/usr/bin/env bash
# Draws the pictures under assets/pictures again from the programs in tools/ (run it after
# changing one of them, then commit the pictures with the change).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" >/dev/null
mapfile -t tools < <(cd "$root/tools" && ls ./*.cpp | sed -e 's#^\./##' -e 's#\.cpp$##')
cmake --build "$build" -j4 --target "${tools[@]/#/tool_}"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$root/assets/pictures"
source "$root/scripts/env.sh"
"$build/tool_venue_map" "$root/assets/pictures/venue_map.png" "$root/assets/pictures/venue_map_overview.ppm"
"$build/tool_content_pictures" "$root/assets/pictures"
