#!/usr/bin/env bash
# vellicor_day_state.sh VELLICOR DEMOLIB LSAN_SUPPRESSIONS
# A day of use of the built program under Xvfb (1280x800) with openbox as the window manager, the
# demo library and a private session bus (the embedded player as playerctl sees it). Real alerts
# and windows; xdotool types into the browser and moves the preferences' slider.
#   1. Jukebox mode on (Ctrl+J), a pick plays; switching the mode off and on clears the queue
#      (the playing track is left in it); playback stops; the next pick is what plays.
#   2. The desktop art, where it stands by default (y 459), set to the largest size of the
#      preferences' slider: 480x600, wholly on the screen, and its text too.
#   3. "Volume Knob" selected, volume 30 %, a quit (SIGTERM); after a restart the volume is 30 %,
#      Return Return plays "Volume Knob" and jukebox mode is on (a second choice waits).
#   4. The file of a track gone: choosing it brings up the "Error" alert and plays nothing, and
#      so again the second time.
# Set VL_E2E_SHOTS to a folder to keep screenshots (the largest art, a failure).
# Every run must end with exit status 0 and no sanitizer report.
set -uo pipefail
vellicor=$1 demolib=$2 supp=$3

source "$(dirname "$0")/../support/e2e_env.sh"
vl_test_begin "$supp"
vl_test_home
unset VL_ALERT_RESPONDER

"$demolib" >/dev/null || { echo "day: the demo library could not be written"; exit 1; }

cat >"$work/inner.sh" <<'INNER'
set -uo pipefail
vellicor=$1 log=$2 shots=$3
pid=
fail() {
  echo "day: $*"
  [ -n "$shots" ] && import -window root "$shots/failure.png" 2>/dev/null
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  exit 1
}
# Waits (bounded, 10 s) until the command succeeds.
until_ok() { for _ in $(seq 1 100); do "$@" && return 0; sleep 0.1; done; return 1; }
named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
named_up() { [ -n "$(named "$1")" ]; }
gone() { ! named_up "$1"; }
player() { playerctl -p vellicor "$@" 2>/dev/null; }
title_is() { [ "$(player metadata title)" = "$1" ]; }
album_is() { [ "$(player metadata album)" = "$1" ]; }
status_is() { [ "$(player status)" = "$1" ]; }
volume_is() { [ "$(player volume)" = "$1" ]; }
# The browser is the program's widest window (the desktop displays are smaller); its title may
# be empty.
browser() {
  local w
  for w in $(xdotool search --onlyvisible --class vellicor 2>/dev/null); do
    echo "$(geometry "$w" | cut -d' ' -f3) $w"
  done | sort -n | tail -n 1 | cut -d' ' -f2
}
browser_up() { [ -n "$(browser)" ] && [ "$(geometry "$(browser)" | cut -d' ' -f3)" -ge 600 ]; }
# Keys typed into the browser, each after it has the focus.
keys() {
  local key
  for key in "$@"; do
    xdotool windowactivate --sync "$(browser)" key "$key" || fail "the browser cannot take the focus"
    sleep 0.3
  done
}
type_text() { xdotool windowactivate --sync "$(browser)" type --delay 80 "$1"; sleep 0.5; }
# Jukebox mode switched (Ctrl+J); Backspace takes back a "j" the search may have taken too.
toggle_jukebox() { keys ctrl+j BackSpace; }
# With no search and the track list closed: searches TEXT, opens the list (Return) and chooses
# its first track (Return). Leaves the search and the list open.
pick() { type_text "$1"; keys Return; sleep 0.5; keys Return; }
# After a pick: the search cleared (Escape), the list closed (Escape).
unpick() { keys Escape Escape; }
start() {
  "$vellicor" "$@" 2>>"$log" &
  pid=$!
  for _ in $(seq 1 6); do until_ok browser_up && break; done
  browser_up || fail "no browser window within 60 s"
  until_ok player status >/dev/null || fail "the player is not on the session bus"
  sleep 1
}
quit() {
  kill -TERM "$pid"
  for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "still running 30 s after SIGTERM"
  wait "$pid" || fail "exit status $? after SIGTERM"
  pid=
}
# A window's frame on the root as "X Y W H".
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                            /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
on_screen() {
  local x y w h
  read -r x y w h <<<"$(geometry "$1")"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 800 ]
}

# ---- 1. Jukebox: the pick after Clear Queue plays ----
# (No return to the playing album after a while: the selection made below is the one to keep.)
start -JukeboxAlertSuppress YES -DeskArtEnabled YES -AutoRevealCurrentAlbum NO
toggle_jukebox
pick neon
until_ok title_is "Neon Alley" || fail "the first pick did not play (playing: $(player metadata title))"
unpick
toggle_jukebox
toggle_jukebox # on again: the queue is cleared, the playing track is left in it
player stop
until_ok status_is Stopped || fail "the player did not stop"
pick fieldnotes
until_ok album_is "Fieldnotes" ||
  fail "the pick after Clear Queue did not play (playing: $(player metadata title) from $(player metadata album))"
title_is "First Light" || fail "the pick plays $(player metadata title), not First Light"
keys Escape
type_text volume # "Volume Knob" selected, not the row's first album: kept at the quit below

# ---- 2. The desktop art at its largest size stays on the screen ----
until_ok named_up '^Desktop Art$' || fail "no desktop art while playing"
art=$(named '^Desktop Art$')
keys ctrl+comma
until_ok named_up '^Preferences$' || fail "no preferences window"
prefs=$(named '^Preferences$')
# The "Now Playing" pane, then its size slider, taken to its end.
xdotool mousemove --window "$prefs" 218 33 click 1
sleep 0.5
xdotool mousemove --window "$prefs" 100 314 click 1
sleep 0.3
xdotool key End
until_ok eval '[ "$(geometry "$art" | cut -d" " -f3-)" = "480 600" ]' ||
  fail "the art is not 480x600 at the slider's end: $(geometry "$art")"
sleep 0.5
on_screen "$art" || fail "the art left the screen: $(geometry "$art")"
info=$(named '^Desktop Art Info$')
[ -n "$info" ] && on_screen "$info" || fail "the art's text left the screen: $(geometry "$info")"
[ -n "$shots" ] && import -window root "$shots/desk-art-largest.png"

# ---- 3. Jukebox mode, the volume and the selected album outlive a restart ----
player stop
player volume 0.3
until_ok volume_is 0.300000 || fail "the volume did not change"
quit
# The file of the track "Neon Alley" goes away before the next start.
file=$(find "$XDG_DATA_HOME/Vellicor/Demo Music" -path '*/Neon Alley/*' -name '*Neon Alley.*')
[ -n "$file" ] && rm -f "$file" || fail "no file of the track Neon Alley"
start -DeskArtEnabled NO
volume_is 0.300000 || fail "the volume is $(player volume) after a restart"
status_is Stopped || fail "the player plays after a restart"
keys Return
sleep 0.5
keys Return
until_ok album_is "Volume Knob" ||
  fail "the album selected at the quit is not selected after a restart ($(player metadata album) plays)"
title_is "Turn It Up" || fail "the pick plays $(player metadata title), not Turn It Up"
# Jukebox mode is on: a second choice waits in the queue, the first plays on.
keys Down Return
sleep 1
title_is "Turn It Up" || fail "jukebox mode was not kept: the second choice plays ($(player metadata title))"

# ---- 4. A missing file is said so, each time ----
player stop
until_ok status_is Stopped || fail "the player did not stop"
keys Escape # the list closed
pick neon
for time in first second; do
  until_ok named_up '^Error$' || fail "no alert for the missing file the $time time"
  alert=$(named '^Error$')
  [ -n "$shots" ] && import -window root "$shots/missing-file-alert.png"
  # Its "OK" (bottom right) clicked: a key would reach the browser too, as it is released there.
  read -r x y w h <<<"$(geometry "$alert")"
  xdotool mousemove --window "$alert" $((w - 50)) $((h - 28)) click 1
  until_ok gone '^Error$' || fail "the alert did not close"
  status_is Stopped || fail "something plays instead of the missing track: $(player metadata title)"
  [ "$time" = first ] || continue
  # Chosen again. A key that reaches the browser before the alert's modal loop has let go of it
  # is dropped (on a busy machine that takes a while after the alert's window is gone), so Return
  # goes again when nothing came of it within 3 s.
  for _ in 1 2 3; do
    keys Return
    for _ in $(seq 1 30); do named_up '^Error$' && break 2; sleep 0.1; done
  done
done
quit
INNER

vl_start_xvfb || { echo "day: Xvfb did not start"; exit 1; }
vl_start_wm || { echo "day: openbox did not start"; exit 1; }
dbus-run-session -- bash "$work/inner.sh" "$vellicor" "$work/stderr.log" "${VL_E2E_SHOTS:-}"
status=$?
vl_stop_xvfb
vl_judge_run "day" "$status" "$work/stderr.log"
