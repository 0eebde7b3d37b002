#!/usr/bin/env bash
# vellicor_command.sh VELLICOR DEMOLIB LSAN_SUPPRESSIONS
# `vellicor --command NAME`, the command a user binds to keys on a desktop without global hot
# keys for programs: with the built program running under Xvfb (playing the demo library, on a
# private session bus), a second start with each of the fourteen hot-key names hands the command
# over and exits 0, and the running program runs it (seen through playerctl and its windows
# where the command shows). An unknown name exits 2 with the list and changes nothing. Ends with
# SIGTERM: exit status 0 and no sanitizer report.
set -uo pipefail
vellicor=$1 demolib=$2 supp=$3

source "$(dirname "$0")/../support/e2e_env.sh"
vl_test_begin "$supp"
vl_test_home

"$demolib" >/dev/null || { echo "command: the demo library could not be written"; exit 1; }

cat >"$work/inner.sh" <<'INNER'
set -uo pipefail
vellicor=$1 log=$2 work=$3
fail() {
  echo "command: $*"
  echo "command: windows shown: $(for w in $(xdotool search --onlyvisible --class vellicor 2>/dev/null); do
    printf '"%s" ' "$(xdotool getwindowname "$w")"; done)"
  kill -KILL "$pid" 2>/dev/null; exit 1
}
until_ok() { for _ in $(seq 1 100); do "$@" && return 0; sleep 0.1; done; return 1; }
player() { playerctl -p vellicor "$@" 2>/dev/null; }
is() { [ "$(player "$1")" = "$2" ]; }
# differs BEFORE QUERY...: what `playerctl QUERY...` answers now is not BEFORE
differs() { local before=$1 now; shift; now=$(player "$@"); [ -n "$now" ] && [ "$now" != "$before" ]; }
# shown TITLE: a window of the program with that title is on screen
shown() {
  local w
  for w in $(xdotool search --onlyvisible --class vellicor 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && return 0
  done
  return 1
}

"$vellicor" --play 2>"$log" &
pid=$!
window_up() { xdotool search --onlyvisible --class vellicor >/dev/null 2>&1; }
for _ in $(seq 1 6); do until_ok window_up && break; done
window_up || fail "no window within 60 s"
until_ok is status Playing || fail "the player did not start playing"

# command NAME CHECK...: `vellicor --command NAME` exits 0 and then CHECK holds (bounded wait).
command() {
  local name=$1; shift
  timeout 60 "$vellicor" --command "$name" >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" = 0 ] || { cat "$work/err"; fail "--command $name: exit status $status"; }
  [ $# = 0 ] || until_ok "$@" || fail "--command $name: the running program did not run it ($*)"
}

# the table: each hot-key action, and what shows that it ran
command PlayPause is status Paused
command PlayPause is status Playing
title=$(player metadata title)
command NextTrack differs "$title" metadata title
command PrevTrack
volume=$(player volume) # full at the start: down first
command VolumeDown differs "$volume" volume
volume=$(player volume)
command VolumeUp differs "$volume" volume
command Mute
command Mute
shuffle=$(player shuffle)
command Shuffle differs "$shuffle" shuffle
loop=$(player loop)
command Repeat differs "$loop" loop
command RatingUp shown Bezel
command RatingDown
command Info shown Floater
command iTunes
# the browser away, and the whole program hidden 0.3 s later, before it comes back
command ShowBrowser shown Vellicor
command Vellicor eval '! window_up'
command Vellicor shown Vellicor
command Stop is status Stopped

# an unknown name: the list, status 2, nothing handed over
"$vellicor" --command Bogus >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 2 ] || fail "--command Bogus: exit status $status, expected 2"
grep -q 'option --command needs one of Vellicor, PlayPause, .*RatingDown, ShowBrowser' "$work/err" ||
  { cat "$work/err"; fail "--command Bogus: the names are not listed"; }
kill -0 "$pid" 2>/dev/null || fail "the running program ended"

kill -TERM "$pid"
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running 30 s after SIGTERM"
wait "$pid"
INNER

vl_start_xvfb || { echo "command: Xvfb did not start"; exit 1; }
dbus-run-session -- bash "$work/inner.sh" "$vellicor" "$work/stderr.log" "$work"
status=$?
vl_stop_xvfb
if vl_sanitizer_report "$work/stderr.log" "$work/err"; then
  echo "command: sanitizer report:"; cat "$work/stderr.log" "$work/err"; exit 1
fi
[ "$status" = 0 ] || { echo "command: exit status $status"; tail -n 30 "$work/stderr.log"; exit 1; }
echo "command: passed"
