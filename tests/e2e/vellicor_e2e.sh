#!/usr/bin/env bash
# vellicor_e2e.sh MODE VELLICOR DEMOLIB LSAN_SUPPRESSIONS
#   start-quit:  starts the program under Xvfb over the demo library, waits (bounded) for its
#                browser window, ends it with SIGTERM (a clean quit) and expects exit status 0
#                and no sanitizer report.
#   old-system:  starts it with -SystemVersion 0x104F and expects the "Sorry..." alert (answered
#                by the scripted responder), exit status 255 and no window.
#   search-play: types the start of an album title into the browser with xdotool, presses Return
#                (the track list opens) and Return again (its first row plays), and expects the
#                program's log line that the player plays a track of that album; then quits.
set -uo pipefail
mode=$1 vellicor=$2 demolib=$3 supp=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/.config XDG_DATA_HOME=$work/.local/share
export XDG_CACHE_HOME=$work/.cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export VL_ALERT_RESPONDER=auto QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS="suppressions=$supp"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

"$demolib" >/dev/null || { echo "e2e: the demo library could not be written"; exit 1; }

cat >"$work/inner.sh" <<'INNER'
set -uo pipefail
mode=$1 vellicor=$2 log=$3
window_up() { xdotool search --onlyvisible --class vellicor >/dev/null 2>&1; }
if [ "$mode" = old-system ]; then
  "$vellicor" -SystemVersion 0x104F 2>"$log" &
  pid=$!
  seen=0
  for _ in $(seq 1 100); do
    window_up && seen=1
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  wait "$pid"; status=$?
  [ "$seen" = 0 ] || { echo "e2e: a window appeared"; exit 90; }
  exit "$status"
fi
if [ "$mode" = search-play ]; then
  "$vellicor" 2>"$log" &
else
  "$vellicor" --play 2>"$log" &
fi
pid=$!
up=0
for _ in $(seq 1 600); do
  if window_up; then up=1; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ "$up" = 0 ]; then
  echo "e2e: no window within 60 s"
  kill -KILL "$pid" 2>/dev/null
  exit 91
fi
sleep 1
if [ "$mode" = search-play ]; then
  # The browser is the program's widest window (the desktop displays are smaller).
  wid=$(for w in $(xdotool search --onlyvisible --class vellicor); do
          eval "$(xdotool getwindowgeometry --shell "$w")"; echo "$WIDTH $w"
        done | sort -n | tail -n 1 | cut -d' ' -f2)
  xdotool windowfocus --sync "$wid"
  xdotool type --delay 80 neon
  xdotool key Return
  sleep 1
  xdotool key Return
  played=0
  for _ in $(seq 1 100); do
    if grep -q 'Playing ".*" from "Neon Alley"' "$log"; then played=1; break; fi
    sleep 0.1
  done
  [ "$played" = 1 ] || { echo "e2e: no track of Neon Alley played"; kill -KILL "$pid"; exit 93; }
fi
kill -TERM "$pid"
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "e2e: still running 30 s after SIGTERM"
  kill -KILL "$pid"
  exit 92
fi
wait "$pid"
INNER

xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/inner.sh" "$mode" "$vellicor" "$work/stderr.log"
status=$?
if grep -qE "AddressSanitizer|LeakSanitizer|runtime error:" "$work/stderr.log"; then
  echo "e2e: sanitizer report:"; cat "$work/stderr.log"; exit 1
fi
case $mode in
  start-quit|search-play)
    [ "$status" = 0 ] || { echo "e2e: exit status $status"; cat "$work/stderr.log"; exit 1; } ;;
  old-system)
    [ "$status" = 255 ] || { echo "e2e: exit status $status, expected 255"; cat "$work/stderr.log"; exit 1; }
    grep -q "Sorry... Vellicor requires Mac OS X 10.5 or later." "$work/stderr.log" ||
      { echo "e2e: the alert was not shown"; cat "$work/stderr.log"; exit 1; } ;;
esac
echo "e2e: $mode passed"
