#!/usr/bin/env bash
# bench/run-player.sh [TRACKS...]: builds the Release benchmark of the embedded player's library
# read, writes the generated library files it reads (once, under build/bench-player) and runs it
# on each: the wall time of VLEmbeddedLibraryFile::read, what it leaves resident and the
# process's peak; then the save of each (vl_bench_player_save): the snapshot the main thread
# takes, the write on the saver's worker and the main thread's longest stall meanwhile.
# Default: 10000 and 100000 tracks.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${VL_BENCH_BUILD_DIR:-$root/build/bench-player}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVL_BUILD_BENCH=ON \
  -DVL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vl_bench_player vl_bench_player_save libgen -j 2

counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(10000 100000)
for tracks in "${counts[@]}"; do
  file=$build/library-$tracks.xml
  [ -f "$file" ] || "$build/bin/libgen" "$tracks" "$file"
  "$build/bin/vl_bench_player" "$file" 3
  "$build/bin/vl_bench_player_save" "$file" 3
done
