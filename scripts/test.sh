#!/usr/bin/env bash
# Builds Tolva PIM with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test
# headless (the end-to-end test under its own Xvfb), then a short fuzz run, then the benchmarks on
# a Release build, which print their figures as ratios to a baseline of the same run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" --tests

build="$here/build/test"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTOLVA_TESTS=ON -DTOLVA_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)"
# The unit tests once more as a German user runs the program: a decimal comma and "." grouping,
# in QLocale and in the C library alike, so that no reading or writing of numbers leans on the C
# locale the first pass runs in.
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 ctest --output-on-failure -j"$(nproc)" -L unit

# A short fuzz run, with AddressSanitizer, over everything that reads outside bytes or text.
fuzz="$here/build/fuzz"
CC=clang CXX=clang++ cmake -S "$here" -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVA_FUZZ=ON >/dev/null
cmake --build "$fuzz" -j"$(nproc)" --target fuzz_inputs
mkdir -p "$fuzz/corpus"
cp -n "$here"/fuzz/corpus/* "$fuzz/corpus/"
# The stack of a crash is reported whole; allocation stacks are cut short, which makes each run
# of the fuzzer far cheaper. A crash's input is kept, to be run again with every stack. Fontconfig's
# caches, which live as long as the process, are no leak (as in the tests). The fuzzer looks for
# leaks after every input; at its exit it does not, for Qt keeps each thread's font caches in
# thread storage that static destruction ends first, and what text drawing put there stays.
ASAN_OPTIONS=malloc_context_size=2 \
  LSAN_OPTIONS=suppressions="$here/tests/lsan.supp":print_suppressions=0:leak_check_at_exit=0 \
  "$fuzz/fuzz_inputs" -max_total_time="${TOLVA_FUZZ_SECONDS:-60}" -print_final_stats=0 \
  -artifact_prefix="$fuzz/" "$fuzz/corpus" 2>"$fuzz/fuzz.log" || { tail -n 60 "$fuzz/fuzz.log"; exit 1; }
echo "fuzz: $(grep -o "Done [0-9]* runs" "$fuzz/fuzz.log" | tail -n 1), no crash"

# The benchmarks, on a Release build of their own.
release="$here/build/release"
cmake -S "$here" -B "$release" -DCMAKE_BUILD_TYPE=Release -DTOLVA_TESTS=ON >/dev/null
cmake --build "$release" -j"$(nproc)" --target tolva bench_records bench_metafile bench_exchange bench_ClockLists bench_game_idle bench_minimal_window bench_map_watch
bash "$here/bench/run.sh" "$release"
