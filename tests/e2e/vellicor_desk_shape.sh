#!/usr/bin/env bash
# vellicor_desk_shape.sh VELLICOR DEMOLIB LSAN_SUPPRESSIONS
# The desktop art on an X11 desktop without a compositor: the program plays the demo library
# under Xvfb and openbox over a patterned root window. The art's windows must take the shape of
# what they draw (the X Shape extension), so that the pattern shows around the cover instead of
# black; when a compositor (xcompmgr) starts they must give the shape up, and take it again when
# it stops. Ends with SIGTERM: exit status 0 and no sanitizer report.
# With VL_SCREENSHOTS set to a folder, the picture of the art is kept there as
# desk-art-no-compositor.png.
set -uo pipefail
vellicor=$1 demolib=$2 supp=$3

source "$(dirname "$0")/../support/e2e_env.sh"
vl_test_begin "$supp"
vl_test_home
fail() { echo "desk-shape: $*"; [ -f "$work/stderr.log" ] && cat "$work/stderr.log"; exit 1; }

"$demolib" >/dev/null || fail "the demo library could not be written"
vl_start_xvfb || fail "Xvfb did not start"
vl_start_wm || fail "openbox did not start"
# A pattern of two colours, neither black, on the root window.
convert -size 1280x800 pattern:checkerboard -fill '#d8b040' -opaque '#999999' \
  -fill '#4080c0' -opaque '#666666' "$work/root.png" || fail "no pattern"
# (display sets the root's background and exits with status 1 all the same.)
display -window root "$work/root.png" 2>/dev/null
import -window root "$work/bare.png" &&
  [ "$(convert "$work/bare.png" -fuzz 8% -fill white -opaque '#4080c0' -fill black +opaque white \
         -format '%[fx:mean>0.4]' info:)" = 1 ] || fail "the root window took no pattern"

log=$work/stderr.log
"$vellicor" --silent --play -DeskArtEnabled YES -ShowMainWindowOnLaunch NO 2>"$log" &
pid=$!

art=
for _ in $(seq 1 600); do
  art=$(xdotool search --onlyvisible --name '^Desktop Art$' 2>/dev/null | head -n 1)
  [ -n "$art" ] && break
  sleep 0.1
done
[ -n "$art" ] || fail "no desktop art within 60 s"
# bounding_shaped WINDOW: whether the window has a bounding shape of its own.
bounding_shaped() { xwininfo -shape -id "$1" | grep -q 'Window shape extents'; }
wait_until() { # SECONDS COMMAND...
  local tenths=$(($1 * 10)); shift
  for _ in $(seq 1 "$tenths"); do "$@" && return 0; sleep 0.1; done
  return 1
}
not() { ! "$@"; }
wait_until 10 bounding_shaped "$art" || fail "the art window is not shaped without a compositor"
text=$(xdotool search --onlyvisible --name '^Desktop Art Info$' | head -n 1)
[ -n "$text" ] && wait_until 10 bounding_shaped "$text" || fail "the text window is not shaped"

# The art's rectangle on the screen: its clear parts show the pattern, not black.
eval "$(xdotool getwindowgeometry --shell "$art")"
sleep 0.5 # the fade-in of the art
shot=$work/art.png
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot" || fail "no screenshot"
black=$(convert "$shot" -fuzz 3% -fill white -opaque black -fill black +opaque white \
          -format '%[fx:mean]' info:)
pattern=$(convert "$shot" -fuzz 8% -fill white -opaque '#d8b040' -opaque '#4080c0' \
            -fill black +opaque white -format '%[fx:mean]' info:)
awk -v b="$black" -v p="$pattern" 'BEGIN { exit !(b < 0.05 && p > 0.10) }' ||
  fail "around the cover: ${black} of the art is black, ${pattern} shows the pattern"
if [ -n "${VL_SCREENSHOTS:-}" ]; then
  # The art and its text with a margin of the pattern around them.
  ax=$X ay=$Y aw=$WIDTH ah=$HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$text")"
  x0=$(( (X < ax ? X : ax) - 40 )) y0=$(( (Y < ay ? Y : ay) - 40 ))
  x1=$(( (X + WIDTH > ax + aw ? X + WIDTH : ax + aw) + 40 ))
  y1=$(( (Y + HEIGHT > ay + ah ? Y + HEIGHT : ay + ah) + 40 ))
  (( x0 < 0 )) && x0=0; (( y0 < 0 )) && y0=0
  import -window root -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage \
    "$VL_SCREENSHOTS/desk-art-no-compositor.png"
fi

# A compositor comes: the windows give their shape up; it goes: they take it again.
xcompmgr >/dev/null 2>&1 &
cm=$!
wait_until 10 not bounding_shaped "$art" || fail "the art kept its shape under a compositor"
kill -TERM "$cm"; wait "$cm" 2>/dev/null
wait_until 10 bounding_shaped "$art" || fail "the art was not shaped again after the compositor"

kill -TERM "$pid"
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "still running 30 s after SIGTERM"; }
wait "$pid"; status=$?
vl_sanitizer_report "$log" && fail "sanitizer report"
[ "$status" = 0 ] || fail "exit status $status"
echo "desk-shape: passed"
