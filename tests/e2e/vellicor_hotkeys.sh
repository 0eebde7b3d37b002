#!/usr/bin/env bash
# vellicor_hotkeys.sh VELLICOR DEMOLIB LSAN_SUPPRESSIONS
# The built program under Xvfb with its default hot keys and the demo library, playing, on a
# private session bus. Another program's window has the focus; xdotool presses default
# combinations there and the program's state (its player as playerctl sees it, the bezel) shows
# that each command ran. Ends with SIGTERM: exit status 0 and no sanitizer report.
set -uo pipefail
vellicor=$1 demolib=$2 supp=$3

source "$(dirname "$0")/../support/e2e_env.sh"
vl_test_begin "$supp"
vl_test_home

"$demolib" >/dev/null || { echo "hotkeys: the demo library could not be written"; exit 1; }

cat >"$work/inner.sh" <<'INNER'
set -uo pipefail
vellicor=$1 log=$2
fail() { echo "hotkeys: $*"; kill -KILL "$pid" "$other" 2>/dev/null; exit 1; }
# Waits (bounded) until the command succeeds.
until_ok() { for _ in $(seq 1 100); do "$@" && return 0; sleep 0.1; done; return 1; }
status_is() { [ "$(playerctl -p vellicor status 2>/dev/null)" = "$1" ]; }
bezel_up() { xdotool search --onlyvisible --name '^Bezel$' >/dev/null 2>&1; }
title() { playerctl -p vellicor metadata title 2>/dev/null; }
title_is_not() { local now; now=$(title); [ -n "$now" ] && [ "$now" != "$1" ]; }

"$vellicor" --play 2>"$log" &
pid=$!
window_up() { xdotool search --onlyvisible --class vellicor >/dev/null 2>&1; }
for _ in $(seq 1 6); do until_ok window_up && break; done
window_up || fail "no window within 60 s"
until_ok status_is Playing || fail "the player did not start playing"

# Another program in front, with the keyboard focus.
xmessage -name elsewhere "Another program" &
other=$!
until_ok xdotool search --onlyvisible --classname elsewhere >/dev/null 2>&1 || fail "no other window"
wid=$(xdotool search --onlyvisible --classname elsewhere | head -n 1)
# Each combination is pressed while the other window has the focus. (Without a window manager
# the X server's focus can move on its own as windows map, so it is given back, and waited for,
# before each press.)
press() {
  xdotool windowfocus --sync "$wid" || fail "the other window cannot take the focus"
  xdotool key "$1"
}

press ctrl+alt+space
until_ok status_is Paused || fail "Ctrl+Alt+Space did not pause"
until_ok bezel_up || fail "no bezel for Ctrl+Alt+Space"
press ctrl+alt+space
until_ok status_is Playing || fail "Ctrl+Alt+Space did not play again"
before=$(title)
press ctrl+alt+Right
until_ok title_is_not "$before" || fail "Ctrl+Alt+Right did not go to the next track"

kill "$other" 2>/dev/null
kill -TERM "$pid"
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running 30 s after SIGTERM"
wait "$pid"
INNER

vl_start_xvfb || { echo "hotkeys: Xvfb did not start"; exit 1; }
dbus-run-session -- bash "$work/inner.sh" "$vellicor" "$work/stderr.log"
status=$?
vl_stop_xvfb
vl_judge_run "hotkeys" "$status" "$work/stderr.log"
