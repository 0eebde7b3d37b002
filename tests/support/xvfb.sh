# Sourced through e2e_env.sh by the tests that run programs under X. Needs `work` (a temporary
# folder) and the variable `xvfb` (the server's process while it runs), both of vl_test_begin,
# whose exit trap ends the server.
#
# vl_start_xvfb: starts our own X server and exports DISPLAY. -displayfd makes the server choose a
# display no other server holds and report it only once it accepts connections (xvfb-run -a guesses
# from lock files, which races with a server that is still going away). Returns 1, with the
# server's log on standard error, when it does not start.
vl_start_xvfb() {
  local attempt
  for attempt in 1 2 3; do
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 1 200); do
      [ -s "$work/display" ] && break
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.05
    done
    if [ -s "$work/display" ]; then
      export DISPLAY=:$(head -n 1 "$work/display")
      # A server still going away on the same number can take the new one's socket with it:
      # make sure a client gets in, else start another.
      xdpyinfo >/dev/null 2>&1 && return 0
      echo "xvfb: $DISPLAY does not accept a client (attempt $attempt)" >&2
    fi
    vl_stop_xvfb
  done
  cat "$work/xvfb.log" >&2
  return 1
}

# vl_stop_xvfb: ends the server and waits for it, so the next test never meets it.
vl_stop_xvfb() {
  [ -n "$xvfb" ] || return 0
  kill -TERM "$xvfb"
  wait "$xvfb" 2>/dev/null
  xvfb=
}

# vl_start_wm: starts openbox on $DISPLAY as the desktop's window manager (focus, activation and
# stacking as on a desktop) and waits, bounded, until it has set _NET_SUPPORTING_WM_CHECK. Its
# process is `wm`, its log $work/openbox.log; vl_test_end ends it with the rest. A server that
# stopped taking clients meanwhile (one going away on the same number took its socket) is
# started anew first, so DISPLAY may change. Returns 1 with the log on standard error when the
# window manager does not come up after three tries.
vl_start_wm() {
  local attempt
  for attempt in 1 2 3; do
    xdpyinfo >/dev/null 2>&1 || { vl_stop_xvfb; vl_start_xvfb || return 1; }
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 1 200); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.05
    done
    echo "wm: openbox did not come up on $DISPLAY (attempt $attempt)" >&2
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
  done
  cat "$work/openbox.log" >&2
  return 1
}
