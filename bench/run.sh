#!/usr/bin/env bash
# Runs every benchmark on a Release build and prints their figures, each a ratio to a baseline
# measured in the same run. The figures are for people to read: machines are shared and noisy, so
# a slow figure never fails the run; a benchmark that breaks does.
# Usage: bench/run.sh <release build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export QT_QPA_PLATFORM=offscreen

echo "== address records (32767 records)"
(cd "$(mktemp -d)" && "$build/bench/bench_records")
echo "== loading a metafile through its player"
"$build/bench/bench_metafile"
echo "== vCard import and export (32767 cards)"
(cd "$(mktemp -d)" && "$build/bench/bench_exchange")
echo "== the clock's time lists"
"$build/bench/bench_ClockLists"
echo "== the football game's processor use"
"$build/bench/bench_game_idle" 2>/dev/null
echo "== the whole program under Xvfb"
unset QT_QPA_PLATFORM
bash "$here/desktop.sh" "$build" "${TOLVA_IDLE_SECONDS:-30}"
