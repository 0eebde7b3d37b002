#!/usr/bin/env bash
# vellicor_wayland.sh MODE VELLICOR DEMOLIB LSAN_SUPPRESSIONS NO_SERVICES_BUS_CONFIG
# The built program in a session that says Wayland (XDG_SESSION_TYPE=wayland), playing the demo
# library, with no QT_QPA_PLATFORM of the test unless the mode gives one.
#   portal:   an X server (Xvfb) and the desktop's real shortcuts portal (KDE's chain, started by
#             tests/support/portal_session.sh) on a private bus. The windows go to the X server;
#             the hot keys are bound through the portal (the log names the keys the desktop
#             assigned) and Ctrl+Alt+Space, typed while another program has the focus, pauses
#             the player.
#   xwayland: weston's headless compositor with XWayland and a bus without any portal. The
#             windows are on XWayland (xdotool finds them on weston's X display), the log says
#             once that the desktop gives no hot keys and which commands to bind instead.
#   native:   the same compositor with QT_QPA_PLATFORM=wayland, the user's choice: the program
#             runs as a native Wayland client (no window on the X display), plays, and writes no
#             line about window opacity (one line says what the desktop places itself).
# Every mode ends with SIGTERM: exit status 0, no sanitizer report.
set -uo pipefail
mode=$1 vellicor=$2 demolib=$3 supp=$4 quiet_bus=$5

source "$(dirname "$0")/../support/e2e_env.sh"
support=$(cd "$(dirname "$0")/../support" && pwd)
vl_test_begin "$supp"
vl_test_home
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_SESSION_TYPE=wayland
bus= portal= weston=
finish() {
  [ -n "$portal" ] && "$support/portal_session.sh" --stop "$portal"
  [ -n "$weston" ] && kill "$weston" 2>/dev/null && wait "$weston" 2>/dev/null
  [ -n "$bus" ] && kill "$bus" 2>/dev/null
  vl_test_end
}
trap finish EXIT

fail() { echo "wayland ($mode): $*"; [ -s "$work/stderr.log" ] && tail -n 30 "$work/stderr.log"; exit 1; }
# Waits (bounded, 10 s) until the command succeeds.
until_ok() { for _ in $(seq 1 100); do "$@" && return 0; sleep 0.1; done; return 1; }
status_is() { [ "$(playerctl -p vellicor status 2>/dev/null)" = "$1" ]; }
x_window_up() { xdotool search --onlyvisible --class vellicor >/dev/null 2>&1; }
logged() { grep -q -- "$1" "$work/stderr.log"; }

# start_bus [CONFIG]: a private session bus (one that starts no services with CONFIG).
start_bus() {
  local out kind=--session
  [ -n "${1:-}" ] && kind=--config-file=$1
  out=$(dbus-daemon "$kind" --fork --print-address=1 --print-pid=1) || fail "no session bus"
  export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
  bus=$(sed -n 2p <<<"$out")
}

# start_weston: the headless compositor with XWayland; exports WAYLAND_DISPLAY and DISPLAY (the
# X display weston's XWayland listens on).
start_weston() {
  local socket=wayland-vl-$$
  weston --backend=headless-backend.so --xwayland --socket="$socket" --idle-time=0 \
    >"$work/weston.log" 2>&1 &
  weston=$!
  local display=
  for _ in $(seq 1 100); do
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
    [ -n "$display" ] && [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    kill -0 "$weston" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$display" ] || { cat "$work/weston.log"; fail "weston did not start"; }
  export WAYLAND_DISPLAY=$socket DISPLAY=$display
}

"$demolib" >/dev/null || fail "the demo library could not be written"

case $mode in
  portal)
    vl_start_xvfb || fail "Xvfb did not start"
    start_bus
    portal=$work/portal
    "$support/portal_session.sh" "$portal" || fail "the shortcuts portal did not start" ;;
  xwayland)
    start_bus "$quiet_bus"
    start_weston ;;
  native)
    start_bus "$quiet_bus"
    start_weston
    export QT_QPA_PLATFORM=wayland
    # Qt's Wayland windows bring up EGL, whose driver is unloaded at exit with blocks its own data
    # held: only a full unwind reaches the frames of Mesa's EGL that tests/lsan.supp names.
    export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0 ;;
  *) fail "unknown mode" ;;
esac

"$vellicor" --play 2>"$work/stderr.log" &
pid=$!
until_ok status_is Playing || until_ok status_is Playing || fail "the player did not start playing"

case $mode in
  portal)
    until_ok x_window_up || fail "no window on the X server"
    until_ok logged "The desktop bound the hot keys" || fail "the hot keys were not bound"
    logged "PlayPause Ctrl+Alt+Space" || fail "the desktop's key for PlayPause is not in the log"
    xmessage -name elsewhere "Another program" &
    until_ok xdotool search --onlyvisible --classname elsewhere >/dev/null 2>&1 ||
      fail "no other window"
    xdotool windowfocus --sync "$(xdotool search --onlyvisible --classname elsewhere | head -n 1)"
    xdotool key ctrl+alt+space
    until_ok status_is Paused || fail "Ctrl+Alt+Space did not pause"
    xdotool key ctrl+alt+space
    until_ok status_is Playing || fail "Ctrl+Alt+Space did not play again" ;;
  xwayland)
    until_ok x_window_up || fail "no window on XWayland ($DISPLAY)"
    [ "$(grep -c 'no shortcuts portal' "$work/stderr.log")" = 1 ] ||
      fail "the log does not say once that there is no shortcuts portal"
    logged 'vellicor --command NAME' || fail "the log does not name the commands to bind" ;;
  native)
    # A track change, with the displays that fade in and out for it.
    before=$(playerctl -p vellicor metadata title)
    playerctl -p vellicor next
    until_ok bash -c '[ "$(playerctl -p vellicor metadata title)" != "$0" ]' "$before" ||
      fail "no next track"
    x_window_up && fail "a window is on XWayland although the user chose wayland"
    [ "$(grep -c 'Native Wayland windows' "$work/stderr.log")" = 1 ] ||
      fail "the log does not say once what the desktop places itself"
    logged 'window opacity' && fail "window opacity lines in the log" ;;
esac

kill -TERM "$pid"
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running 30 s after SIGTERM"
wait "$pid"
status=$?
[ "$status" = 0 ] || fail "exit status $status"
vl_sanitizer_report "$work/stderr.log" && fail "sanitizer report"
[ "$mode" = native ] && logged 'window opacity' && fail "window opacity lines in the log"
echo "wayland ($mode): passed"
