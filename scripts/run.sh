#!/usr/bin/env bash
# Builds Tolva PIM in Release and starts it in the user's own data folder, where it keeps its
# files (never in the source tree).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "tolva: no display to open its windows on (DISPLAY and WAYLAND_DISPLAY are not set)" >&2
  exit 2
fi

build="$here/build/release"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
# The program alone, with what it loads beside it (the metafile player and the game's pictures,
# on which its target depends): the test command builds its benchmarks in this folder too, with
# the tests switched on, and those need not be built again to start the program.
cmake --build "$build" -j"$(nproc)" --target tolva

data="${XDG_DATA_HOME:-$HOME/.local/share}/tolva"
mkdir -p "$data"
echo "Tolva PIM keeps its files in $data"
cd "$data"
exec "$build/tolva"
