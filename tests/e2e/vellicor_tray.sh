#!/usr/bin/env bash
# vellicor_tray.sh VELLICOR DEMOLIB LSAN_SUPPRESSIONS
# The tray item in a real XEmbed tray host (trayer) under Xvfb, with no StatusNotifierWatcher on
# any bus: the program docks its icon into the tray; resting the mouse on the icon opens the
# pop-up below it; the mouse goes into it, across its controls and out again, which closes it
# with the program alive; moving sideways off the icon closes it; the middle button opens and
# closes it at once; a left click opens the status menu below the tray. Then a clean quit
# (SIGTERM, exit status 0, no sanitizer report).
set -uo pipefail
vellicor=$1 demolib=$2 supp=$3

source "$(dirname "$0")/../support/e2e_env.sh"
vl_test_begin "$supp"
vl_test_home
unset DBUS_SESSION_BUS_ADDRESS

"$demolib" >/dev/null || { echo "tray: the demo library could not be written"; exit 1; }

cat >"$work/inner.sh" <<'INNER'
set -uo pipefail
vellicor=$1 log=$2
fail() { echo "tray: $1"; xwininfo -root -tree | grep -E "Vellicor|panel"; kill -KILL "$pid" 2>/dev/null; kill "$tray" 2>/dev/null; exit 1; }
# The first visible window titled $1, or nothing.
window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
# Waits (bounded, 10 s) until `window $1` answers (or, with "gone", stops answering).
wait_for() {
  for _ in $(seq 1 100); do
    if [ "${2:-}" = gone ]; then [ -z "$(window "$1")" ] && return 0
    else [ -n "$(window "$1")" ] && return 0; fi
    sleep 0.1
  done
  return 1
}
trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
  --transparent false --tint 0x202024 >/dev/null 2>&1 &
tray=$!
for _ in $(seq 1 100); do
  xdotool search --class trayer >/dev/null 2>&1 && break
  sleep 0.1
done
"$vellicor" -ShowMainWindowOnLaunch NO -PopUpDelay 0.3 2>"$log" &
pid=$!
wait_for "Vellicor tray icon" || fail "no icon docked in the tray within 10 s"
icon=$(window "Vellicor tray icon")
# Where the host has put the icon now (it lays the tray out again as icons come).
locate() {
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  ix=$X iy=$Y iw=$WIDTH ih=$HEIGHT
}
sleep 1
locate
[ "$ih" -gt 0 ] && [ "$iy" -lt 40 ] || fail "the icon is not in the tray at the top: $ix,$iy ${iw}x$ih"

# Resting on the icon opens the pop-up, hanging below it; the mouse comes again if the host moved
# the icon meanwhile.
open_popup() {
  for _ in 1 2 3; do
    xdotool mousemove 100 500
    sleep 0.5
    locate
    xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2))
    wait_for "Vellicor pop-up" && return 0
  done
  return 1
}
open_popup || fail "no pop-up while the mouse rests on the icon"
eval "$(xdotool getwindowgeometry --shell "$(window "Vellicor pop-up")")"
[ "$Y" -ge $((iy + ih)) ] || fail "the pop-up ($Y) does not hang below the icon ($iy + $ih)"
# Straight down into it, across its controls, and out: it closes and the program lives on.
for step in 4 8 12 16 20; do xdotool mousemove $((ix + iw / 2)) $((iy + ih + step)); done
for dx in 40 120 150 200 230 60 140; do
  for dy in 30 60 90 120 140; do xdotool mousemove $((X + dx)) $((Y + dy)); done
done
xdotool mousemove 100 500
wait_for "Vellicor pop-up" gone || fail "the pop-up stayed after the mouse left it"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the program died when the mouse left the pop-up"
# Moving away sideways closes it.
open_popup || fail "no pop-up the second time"
locate
xdotool mousemove $((ix - 60)) $((iy + ih / 2))
wait_for "Vellicor pop-up" gone || fail "the pop-up stayed after the mouse left sideways"
# The middle button opens it at once and closes it again.
xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 2
wait_for "Vellicor pop-up" || fail "no pop-up after a middle click"
xdotool click 2
wait_for "Vellicor pop-up" gone || fail "the pop-up stayed after a second middle click"

# A left click opens the status menu.
locate
xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
wait_for "Vellicor status menu" || fail "no status menu after a left click"
eval "$(xdotool getwindowgeometry --shell "$(window "Vellicor status menu")")"
[ "$Y" -ge $((iy + ih)) ] || fail "the status menu ($Y) covers the tray (bottom $((iy + ih)))"
xdotool key Escape
wait_for "Vellicor status menu" gone || fail "the status menu stayed open after Escape"
grep -q "No system tray" "$log" && fail "the program said there was no tray"

kill -TERM "$pid"
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running 30 s after SIGTERM"
wait "$pid"; status=$?
kill "$tray" 2>/dev/null
exit $status
INNER

vl_start_xvfb || { echo "tray: Xvfb did not start"; exit 1; }
bash "$work/inner.sh" "$vellicor" "$work/stderr.log"
status=$?
vl_stop_xvfb
vl_judge_run "tray" "$status" "$work/stderr.log"
