#!/usr/bin/env bash
# bench/run-plist.sh [TRACKS...]: builds the Release benchmark, writes the generated library
# files it reads (once, under build/bench) and runs it on each: our tree read, our streaming
# read and Python's plistlib, wall time and peak memory. Default sizes: 10000 and 100000 tracks.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${VL_BENCH_BUILD_DIR:-$root/build/bench}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVL_BUILD_BENCH=ON \
  -DVL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vl_bench_plist libgen -j 2

counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(10000 100000)
for tracks in "${counts[@]}"; do
  file=$build/library-$tracks.xml
  [ -f "$file" ] || "$build/bin/libgen" "$tracks" "$file"
  "$build/bin/vl_bench_plist" "$file" 3
  echo
done
