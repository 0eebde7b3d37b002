#!/usr/bin/env bash
# bench/run-library.sh [TRACKS...]: builds the Release library benchmark, writes the generated
# library files it loads (once, under build/bench-library) and runs it on each: the bare
# streaming read, the whole load, its peak memory and search keystrokes. Default: 100000 tracks.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${VL_BENCH_BUILD_DIR:-$root/build/bench-library}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVL_BUILD_BENCH=ON \
  -DVL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vl_bench_library libgen -j 2

counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(100000)
for tracks in "${counts[@]}"; do
  file=$build/library-$tracks.xml
  [ -f "$file" ] || "$build/bin/libgen" "$tracks" "$file"
  "$build/bin/vl_bench_library" "$file" 3
  echo
done
