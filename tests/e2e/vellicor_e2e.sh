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
#   quit-at-launch: SIGTERM a moment after the start, while the launch sequence runs.
#   quit-at-panel:  the player's library does not read and no list names one: the program asks
#                "Where is your iTunes music library?" in a real panel; SIGTERM while it is up.
#   quit-at-alert:  the recent-libraries list names a file that does not read: after its retries
#                the program shows its "Error" alert (a real one); SIGTERM while it is up.
#   open-library:   --library names a library from a Windows machine; its albums are shown (no
#                "No flow items!") and SIGTERM ends it cleanly.
#   desk-art:       plays with the desktop art on: the art's text window stands above the art
#                   (without a compositor the art window's clear parts would hide the text).
#   crash-report:   a first run is killed (SIGKILL) once its window is up: its log stays behind;
#                the next start takes it and asks "Vellicor quit unexpectedly" in a real alert;
#                SIGTERM while it is up; no log file is left.
# Every quit must end with exit status 0 and no sanitizer report.
set -uo pipefail
mode=$1 vellicor=$2 demolib=$3 supp=$4

source "$(dirname "$0")/../support/e2e_env.sh"
vl_test_begin "$supp"
vl_test_home

"$demolib" >/dev/null || { echo "e2e: the demo library could not be written"; exit 1; }

args=(--play)
broken='<plist version="1.0"><dict><key>Tracks</key><dict><key>1</key>'
case $mode in
  quit-at-panel)
    printf '%s' "$broken" >"$XDG_DATA_HOME/Vellicor/iTunes Music Library.xml"
    rm -f "$XDG_CONFIG_HOME/com.apple.iApps.plist"
    unset VL_ALERT_RESPONDER; args=() ;;
  quit-at-alert)
    printf '%s' "$broken" >"$XDG_DATA_HOME/Vellicor/iTunes Music Library.xml"
    url="file://$XDG_DATA_HOME/Vellicor/iTunes%20Music%20Library.xml"
    printf '<plist version="1.0"><dict><key>iTunesRecentDatabases</key><array><string>%s</string></array></dict></plist>' \
      "$url" >"$XDG_CONFIG_HOME/com.apple.iApps.plist"
    unset VL_ALERT_RESPONDER; args=() ;;
  open-library)
    cat >"$work/Windows Library.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>Music Folder</key><string>file://localhost/C:/Users/Ana/Music/iTunes/iTunes%20Media/</string>
<key>Tracks</key><dict>
<key>1</key><dict><key>Track ID</key><integer>1</integer><key>Name</key><string>Kalimba</string>
<key>Artist</key><string>Mr. Scruff</string><key>Album</key><string>Ninja Tuna</string>
<key>Location</key><string>file://localhost/C:/Users/Ana/Music/iTunes/iTunes%20Media/Music/Mr.%20Scruff/Ninja%20Tuna/01%20Kalimba.mp3</string></dict>
</dict>
<key>Playlists</key><array>
<dict><key>Name</key><string>Music</string><key>Distinguished Kind</key><integer>4</integer><key>Playlist ID</key><integer>6</integer>
<key>Playlist Items</key><array><dict><key>Track ID</key><integer>1</integer></dict></array></dict>
</array></dict></plist>
XML
    args=(--library "$work/Windows Library.xml") ;;
  search-play)
    args=() ;;
  desk-art)
    args=(--play -DeskArtEnabled YES) ;;
esac
export E2E_ARGS="${args[*]+${args[*]}}"

cat >"$work/inner.sh" <<'INNER'
set -uo pipefail
mode=$1 vellicor=$2 log=$3 work=$4
window_up() { xdotool search --onlyvisible --class vellicor >/dev/null 2>&1; }
named_up() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# Ends the program with SIGTERM and waits (bounded) for it; its exit status is the script's.
quit() {
  kill -TERM "$pid"
  for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "e2e: still running 30 s after SIGTERM"
    kill -KILL "$pid"
    exit 92
  fi
  wait "$pid"
  exit $?
}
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
if [ "$mode" = crash-report ]; then
  "$vellicor" 2>"$work/first.log" &
  pid=$!
  for _ in $(seq 1 600); do window_up && break; sleep 0.1; done
  window_up || { echo "e2e: the first run showed no window within 60 s"; kill -KILL "$pid"; exit 91; }
  kill -KILL "$pid"; wait "$pid" 2>/dev/null
  grep -q "^Vellicor .* started at .*, process $pid$" "$XDG_DATA_HOME/Vellicor/running.log" ||
    { echo "e2e: the killed run left no log"; exit 96; }
  unset VL_ALERT_RESPONDER
fi
if [ "$mode" = open-library ]; then
  "$vellicor" --library "$work/Windows Library.xml" 2>"$log" &
else
  "$vellicor" ${E2E_ARGS:-} 2>"$log" &
fi
pid=$!
if [ "$mode" = quit-at-launch ]; then
  # As soon as the program catches SIGTERM (bit 15 of SigCgt), long before its window shows.
  for _ in $(seq 1 2000); do
    mask=$(awk '/^SigCgt/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    [ -n "$mask" ] && (( (16#$mask >> 14) & 1 )) && break
    sleep 0.005
  done
  window_up && { echo "e2e: the window was up before the signal"; kill -KILL "$pid"; exit 95; }
  quit
fi
if [ "$mode" = quit-at-panel ] || [ "$mode" = quit-at-alert ] || [ "$mode" = crash-report ]; then
  case $mode in
    quit-at-panel) title="Where is your iTunes music library?" ;;
    quit-at-alert) title="^Error$" ;;
    crash-report) title="^Vellicor quit unexpectedly$" ;;
  esac
  for _ in $(seq 1 600); do
    named_up "$title" && break
    kill -0 "$pid" 2>/dev/null || { echo "e2e: ended before its panel showed"; exit 93; }
    sleep 0.1
  done
  named_up "$title" || { echo "e2e: no panel \"$title\" within 60 s"; kill -KILL "$pid"; exit 94; }
  sleep 0.5
  quit
fi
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
if [ "$mode" = desk-art ]; then
  for _ in $(seq 1 300); do named_up "^Desktop Art Info$" && break; sleep 0.1; done
  named_up "^Desktop Art Info$" || { echo "e2e: no desktop art text within 30 s"; kill -KILL "$pid"; exit 93; }
  # The root's children, the top one first.
  stack=$(xwininfo -root -children | grep -n -E '"Desktop Art( Info)?"')
  art=$(grep '"Desktop Art"' <<<"$stack" | cut -d: -f1)
  text=$(grep '"Desktop Art Info"' <<<"$stack" | cut -d: -f1)
  [ -n "$art" ] && [ -n "$text" ] && [ "$text" -lt "$art" ] ||
    { echo "e2e: the text window is not above the art:"; echo "$stack"; kill -KILL "$pid"; exit 94; }
fi
quit
INNER

vl_start_xvfb || { echo "e2e: Xvfb did not start"; exit 1; }
bash "$work/inner.sh" "$mode" "$vellicor" "$work/stderr.log" "$work"
status=$?
vl_stop_xvfb
if vl_sanitizer_report "$work/stderr.log"; then
  echo "e2e: sanitizer report:"; cat "$work/stderr.log"; exit 1
fi
case $mode in
  start-quit|search-play|desk-art|quit-at-launch|quit-at-panel|quit-at-alert)
    [ "$status" = 0 ] || { echo "e2e: exit status $status"; cat "$work/stderr.log"; exit 1; } ;;
  crash-report)
    [ "$status" = 0 ] || { echo "e2e: exit status $status"; cat "$work/stderr.log"; exit 1; }
    left=$(ls "$XDG_DATA_HOME/Vellicor"/*.log 2>/dev/null)
    [ -z "$left" ] || { echo "e2e: log files left behind: $left"; exit 1; } ;;
  open-library)
    [ "$status" = 0 ] || { echo "e2e: exit status $status"; cat "$work/stderr.log"; exit 1; }
    if grep -q "No flow items" "$work/stderr.log"; then
      echo "e2e: the library named with --library was not shown"; cat "$work/stderr.log"; exit 1
    fi ;;
  old-system)
    [ "$status" = 255 ] || { echo "e2e: exit status $status, expected 255"; cat "$work/stderr.log"; exit 1; }
    grep -q "Sorry... Vellicor requires Mac OS X 10.5 or later." "$work/stderr.log" ||
      { echo "e2e: the alert was not shown"; cat "$work/stderr.log"; exit 1; } ;;
esac
echo "e2e: $mode passed"
