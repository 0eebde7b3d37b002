#!/usr/bin/env bash
# bench/run-startup.sh [TRACKS...]: the program's start with a large library. Builds the Release
# program and libgen under build/bench-startup, writes the generated library files once, and for
# each: puts the file in a fresh home as the embedded player's library, starts the program under
# Xvfb and measures
#   - start to the first frame of the browser's cover-flow row showing albums (the program writes
#     the moment of that paint when VL_TRACE_STARTUP is set), best and median of RUNS starts;
#   - the whole process's resident memory (VmRSS) 3 s after that frame, and its peak (VmHWM).
# Default: 10000 and 100000 tracks; RUNS=3. VL_BENCH_PROGRAM names another built vellicor to start
# (an earlier build kept for comparison), with the library files of this build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${VL_BENCH_BUILD_DIR:-$root/build/bench-startup}
runs=${RUNS:-3}
program=${VL_BENCH_PROGRAM:-$build/bin/vellicor}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vellicor libgen -j 2 >/dev/null

counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(10000 100000)

one_start() { # FILE -> "MS RSS_KB HWM_KB ALBUMS"
  local file=$1 home
  home=$(mktemp -d)
  mkdir -p "$home/.config" "$home/.local/share/Vellicor" "$home/.cache" "$home/run"
  chmod 700 "$home/run"
  cp "$file" "$home/.local/share/Vellicor/iTunes Music Library.xml"
  # On the disk before the start, as a user's library is: the copy's write-back would otherwise
  # share the start's processor time.
  sync "$home/.local/share/Vellicor/iTunes Music Library.xml"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run VL_ALERT_RESPONDER=auto \
  VL_TRACE_STARTUP=1 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
      log=$1/stderr.log
      start=$(date +%s%3N)
      "$2" 2>"$log" &
      pid=$!
      for _ in $(seq 1 600); do
        grep -q "^startup: first frame" "$log" && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.02
      done
      line=$(grep -m1 "^startup: first frame" "$log" || true)
      if [ -z "$line" ]; then echo "no frame"; cat "$log" >&2; kill -KILL $pid; exit 1; fi
      sleep 3
      rss=$(awk "/^VmRSS/ {print \$2}" /proc/$pid/status)
      hwm=$(awk "/^VmHWM/ {print \$2}" /proc/$pid/status)
      kill -TERM $pid; wait $pid
      at=${line##* }; albums=$(echo "$line" | awk "{print \$5}")
      echo "$((at - start)) $rss $hwm $albums"
    ' _ "$home" "$program"
  rm -rf "$home"
}

printf '%-10s %-8s %10s %10s %12s %12s\n' tracks albums "best s" "median s" "RSS MiB" "peak MiB"
for tracks in "${counts[@]}"; do
  file=$build/library-$tracks.xml
  [ -f "$file" ] || "$build/bin/libgen" "$tracks" "$file" >/dev/null
  times=() rss=0 hwm=0 albums=0
  for _ in $(seq 1 "$runs"); do
    read -r ms r h a < <(one_start "$file")
    times+=("$ms") rss=$r hwm=$h albums=$a
  done
  sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  best=${sorted[0]} median=${sorted[$(( ${#sorted[@]} / 2 ))]}
  awk -v t="$tracks" -v a="$albums" -v b="$best" -v m="$median" -v r="$rss" -v h="$hwm" \
    'BEGIN { printf "%-10s %-8s %10.2f %10.2f %12.1f %12.1f\n", t, a, b/1000, m/1000, r/1024, h/1024 }'
done
