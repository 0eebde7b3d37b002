#!/usr/bin/env bash
# vellicor_tray.sh VELLICOR DEMOLIB LSAN_SUPPRESSIONS
# The tray item in a real XEmbed tray host (trayer) under Xvfb, with no StatusNotifierWatcher on
# any bus: the program docks its icon into the tray; resting the mouse on the icon opens the
# pop-up below it, moving the mouse away closes it, and a left click opens the status menu. Then
# a clean quit (SIGTERM, exit status 0, no sanitizer report).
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
opened=0
for _ in 1 2 3; do
  xdotool mousemove 100 500
  sleep 0.5
  locate
  xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2))
  if wait_for "Vellicor pop-up"; then opened=1; break; fi
done
[ "$opened" = 1 ] || fail "no pop-up while the mouse rests on the icon"
eval "$(xdotool getwindowgeometry --shell "$(window "Vellicor pop-up")")"
[ "$Y" -ge $((iy + ih)) ] || fail "the pop-up ($Y) does not hang below the icon ($iy + $ih)"
# Moving away sideways closes it.
xdotool mousemove 100 500
wait_for "Vellicor pop-up" gone || fail "the pop-up stayed after the mouse left"

# A left click opens the status menu.
locate
xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
wait_for "Vellicor status menu" || fail "no status menu after a left click"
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
if vl_sanitizer_report "$work/stderr.log"; then
  echo "tray: sanitizer report:"; cat "$work/stderr.log"; exit 1
fi
[ "$status" = 0 ] || { echo "tray: exit status $status"; cat "$work/stderr.log"; exit 1; }
echo "tray: passed"
