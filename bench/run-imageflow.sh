#!/usr/bin/env bash
# bench/run-imageflow.sh [ALBUMS [WxH...]]: builds the Release cover-flow benchmark in
# build/release, writes the generated albums with their covers once (under build/bench-imageflow)
# and runs it. Default: 10000 albums at 1280x720, 1920x1080, 2560x1440 and 3840x2160.
# VL_BENCH_AWAKE=1 keeps the main thread awake between frames (see bench/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${VL_BENCH_BUILD_DIR:-$root/build/release}
data=${VL_BENCH_DATA_DIR:-$root/build/bench-imageflow}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVL_BUILD_BENCH=ON \
  -DVL_BUILD_TESTS=OFF -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$build" --target vl_bench_imageflow -j 2
mkdir -p "$data"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
"$build/bin/vl_bench_imageflow" "$data" "${1:-10000}" "${@:2}"
