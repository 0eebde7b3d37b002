#!/usr/bin/env bash
# bench/run-import.sh [COUNT]: builds the Release import benchmark, makes four short tone files
# with GStreamer's encoders (MP3, FLAC, Ogg Vorbis, and MP3 audio in an M4A box), lets the
# benchmark fill build/bench-import/music-COUNT with COUNT tagged copies (once) and reads that
# folder into an empty library twice. Default: 10000 files.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${VL_BENCH_BUILD_DIR:-$root/build/bench-import}
count=${1:-10000}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVL_BUILD_BENCH=ON \
  -DVL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vl_bench_import -j 2

templates=$build/templates
mkdir -p "$templates"
tone() { gst-launch-1.0 -q audiotestsrc num-buffers=5 samplesperbuffer=4410 ! audioconvert ! "$@"; }
[ -f "$templates/one.mp3" ] || tone lamemp3enc ! id3v2mux ! filesink location="$templates/one.mp3"
[ -f "$templates/one.flac" ] || tone flacenc ! filesink location="$templates/one.flac"
[ -f "$templates/one.ogg" ] || tone vorbisenc ! oggmux ! filesink location="$templates/one.ogg"
[ -f "$templates/one.m4a" ] || tone lamemp3enc ! mp4mux ! filesink location="$templates/one.m4a"

"$build/bin/vl_bench_import" "$templates" "$build/music-$count" "$count"
