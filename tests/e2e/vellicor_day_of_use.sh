#!/usr/bin/env bash
# vellicor_day_of_use.sh VELLICOR DEMOLIB LSAN_SUPPRESSIONS
# A user's day with the browser's keyboard and windows: the built program under Xvfb with openbox
# as the window manager (focus, activation and stacking as on a desktop), the demo library
# playing, no tray, on a private session bus (playerctl reads the player's state). xdotool plays
# the user:
#   - the playlist pop-up in the title bar, an item chosen with Return: the keyboard still
#     searches and plays (a search typed, Return opens the list, Return plays its first row);
#   - a right click beside the selected cover opens the menu, Escape closes it: the browser stays,
#     and Space still plays and pauses;
#   - Ctrl+K and Ctrl+J type nothing into the search (Space still plays and pauses);
#   - Preferences (Ctrl+,) take the browser's place; Escape closes them and the browser is back;
#     the same with Ctrl+W;
#   - the browser still takes the keyboard after all that.
# Ends with SIGTERM: exit status 0 and no sanitizer report.
set -uo pipefail
vellicor=$1 demolib=$2 supp=$3

source "$(dirname "$0")/../support/e2e_env.sh"
vl_test_begin "$supp"
vl_test_home

"$demolib" >/dev/null || { echo "day-of-use: the demo library could not be written"; exit 1; }

cat >"$work/inner.sh" <<'INNER'
set -uo pipefail
vellicor=$1 log=$2
fail() {
  echo "day-of-use: $*"
  xwininfo -root -tree | grep -iE '"(vellicor|preferences|about)' | head -n 20
  kill -KILL "$pid" 2>/dev/null
  exit 1
}
# Waits (bounded, 10 s) until the command succeeds.
until_ok() { for _ in $(seq 1 100); do "$@" && return 0; sleep 0.1; done; return 1; }
# True while the command keeps failing for 1.5 s (a thing that must not happen).
stays_false() { for _ in $(seq 1 15); do "$@" && return 1; sleep 0.1; done; return 0; }
status_is() { [ "$(playerctl -p vellicor status 2>/dev/null)" = "$1" ]; }
mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
unmapped() { ! mapped "$1"; }
named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
named_up() { [ -n "$(named "$1")" ]; }
named_gone() { [ -z "$(named "$1")" ]; }
# The browser and the menus bear the program's name (the bezel, the floater and the desktop art
# come and go with their own).
visible_windows() {
  for w in $(xdotool search --onlyvisible --class vellicor 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Vellicor ] && echo "$w"
  done | wc -l
}
more_windows_than() { [ "$(visible_windows)" -gt "$1" ]; }
no_more_windows_than() { [ "$(visible_windows)" -le "$1" ]; }
focus_browser() {
  xdotool windowactivate --sync "$browser" 2>/dev/null || xdotool windowfocus --sync "$browser"
  sleep 0.3
}
# Space pauses and plays again: the browser has the keyboard and no search text.
space_toggles() {
  local what=$1
  status_is Playing || fail "$what: not playing before Space"
  xdotool key space
  until_ok status_is Paused || fail "$what: Space did not pause"
  xdotool key space
  until_ok status_is Playing || fail "$what: Space did not play again"
}

"$vellicor" --play -ShowStatusItem NO 2>"$log" &
pid=$!
browser_up() { xdotool search --onlyvisible --class vellicor >/dev/null 2>&1; }
for _ in $(seq 1 6); do until_ok browser_up && break; done
browser_up || fail "no window within 60 s"
until_ok status_is Playing || fail "the player did not start playing"
sleep 1
# The browser is the program's widest window (the desktop displays are smaller).
browser=$(for w in $(xdotool search --onlyvisible --class vellicor); do
            eval "$(xdotool getwindowgeometry --shell "$w")"; echo "$WIDTH $w"
          done | sort -n | tail -n 1 | cut -d' ' -f2)
eval "$(xdotool getwindowgeometry --shell "$browser")"
bw=$WIDTH bh=$HEIGHT
focus_browser
space_toggles "at the start"

# The playlist pop-up sits in the middle of the title bar; its menu opens on a click and Return
# chooses the item under the mouse's start, the playlist already chosen.
before=$(visible_windows)
xdotool mousemove --window "$browser" $((bw / 2)) 11 click 1
until_ok more_windows_than "$before" || fail "the playlist pop-up opened no menu"
sleep 0.3
xdotool key Return
until_ok no_more_windows_than "$before" || fail "the playlist menu stayed open after Return"
sleep 0.5
mapped "$browser" || fail "the browser went away with the playlist menu"
xdotool type --delay 80 neon
xdotool key Return
sleep 1
xdotool key Return
until_ok grep -q 'Playing ".*" from "Neon Alley"' "$log" ||
  fail "after the playlist pop-up, typing neon and Return twice played nothing of Neon Alley"
# Escape clears the search, a second one hides the list: Space plays and pauses again.
xdotool key Escape
sleep 0.3
xdotool key Escape
sleep 0.5
mapped "$browser" || fail "two Escapes (search, list) closed the browser"
space_toggles "after the search"

# The right-click menu beside the selected cover; Escape closes the menu and only the menu.
before=$(visible_windows)
xdotool mousemove --window "$browser" 40 $((bh / 2)) click 3
until_ok more_windows_than "$before" || fail "no menu for a right click beside the cover"
sleep 0.3
xdotool key Escape
until_ok no_more_windows_than "$before" || fail "Escape did not close the right-click menu"
stays_false unmapped "$browser" || fail "Escape that closed the right-click menu closed the browser"
focus_browser
space_toggles "after the right-click menu"

# Ctrl with a letter is a command, never text: Space still plays and pauses (with a search text
# it would type a space).
xdotool key ctrl+k
sleep 0.3
space_toggles "after Ctrl+K"
xdotool key ctrl+j
sleep 0.5
xdotool key ctrl+j
sleep 0.5
focus_browser
space_toggles "after Ctrl+J twice"

# Preferences take the browser's place and give it back when they close: Escape, then Ctrl+W.
for closing in Escape ctrl+w; do
  focus_browser
  xdotool key ctrl+comma
  until_ok named_up "^Preferences$" || fail "Ctrl+, showed no preferences"
  until_ok unmapped "$browser" || fail "the browser stayed beside the preferences"
  prefs=$(named "^Preferences$")
  xdotool windowactivate --sync "$prefs" 2>/dev/null || xdotool windowfocus --sync "$prefs"
  sleep 0.3
  xdotool key "$closing"
  until_ok named_gone "^Preferences$" || fail "$closing did not close the preferences"
  until_ok mapped "$browser" || fail "the browser did not come back after $closing closed the preferences"
done
sleep 0.5
space_toggles "after the preferences"

kill -TERM "$pid"
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running 30 s after SIGTERM"
wait "$pid"
INNER

vl_start_xvfb || { echo "day-of-use: Xvfb did not start"; exit 1; }
vl_start_wm || { echo "day-of-use: openbox did not start"; exit 1; }
dbus-run-session -- bash "$work/inner.sh" "$vellicor" "$work/stderr.log"
status=$?
vl_stop_xvfb
vl_judge_run "day-of-use" "$status" "$work/stderr.log"
