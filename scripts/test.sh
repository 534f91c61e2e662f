#!/usr/bin/env bash
# Builds Tolva PIM with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test
# headless, then the benchmarks, which print their figures as ratios to a baseline of the same run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" --tests

build="$here/build/test"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTOLVA_TESTS=ON -DTOLVA_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)"
