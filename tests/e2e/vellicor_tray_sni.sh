#!/usr/bin/env bash
# vellicor_tray_sni.sh VELLICOR DEMOLIB LSAN_SUPPRESSIONS
# The tray item in a real StatusNotifierItem host: xfce4-panel's stock layout (its Status Tray
# plugin owns org.kde.StatusNotifierWatcher) on a private session bus under Xvfb, with openbox as
# the window manager. The item registers and its icon shows in the panel; the panel reads the
# exported status menu (com.canonical.dbusmenu) and draws it on a right click, after bringing it
# up to date; the middle click opens the pop-up below the panel, and the mouse goes into it,
# across its controls and out again with the program alive; the left click shows the browser,
# which stays while the panel's applications menu holds the keyboard and goes when another
# program's window comes to the front; the wheel as the hosts report it turns the volume. Last,
# "Quit Vellicor" chosen through the panel's side of the menu quits: exit status 0, no sanitizer report.
set -uo pipefail
vellicor=$1 demolib=$2 supp=$3

source "$(dirname "$0")/../support/e2e_env.sh"
vl_test_begin "$supp"
vl_test_home
# No accessibility bus for the panel's GTK: nothing outlives the test's own bus.
export NO_AT_BRIDGE=1 GTK_A11Y=none

"$demolib" >/dev/null || { echo "tray sni: the demo library could not be written"; exit 1; }

cat >"$work/inner.sh" <<'INNER'
set -uo pipefail
vellicor=$1 log=$2 work=$3
pid= panel= other=
fail() {
  echo "tray sni: $*"
  xwininfo -root -tree | grep -E "Vellicor|panel" | head -n 20
  kill -KILL $pid $other 2>/dev/null; kill $panel 2>/dev/null; exit 1
}
# Waits (bounded, 10 s) until the command succeeds.
until_ok() { for _ in $(seq 1 100); do "$@" && return 0; sleep 0.1; done; return 1; }
# The same for what a busy machine may take longer to do (60 s).
until_long() { for _ in $(seq 1 6); do until_ok "$@" && return 0; done; return 1; }
window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
shown() { [ -n "$(window "$1")" ]; }
gone() { [ -z "$(window "$1")" ]; }
bus_call() { gdbus call --session "$@" 2>/dev/null; }
has_name() { bus_call -d org.freedesktop.DBus -o /org/freedesktop/DBus \
  -m org.freedesktop.DBus.NameHasOwner "$1" | grep -q true; }
item_service() { bus_call -d org.freedesktop.DBus -o /org/freedesktop/DBus \
  -m org.freedesktop.DBus.ListNames | grep -o "org.kde.StatusNotifierItem-[0-9-]*" | head -n 1; }
# The browser window ("Vellicor", its class vellicor) when the window server shows it.
browser() { xwininfo -root -tree | awk '/"Vellicor": \("vellicor"/ && !/ 1x1\+/ { print $1; exit }'; }
browser_shown() {
  local id; id=$(browser)
  [ -n "$id" ] && xwininfo -id "$id" | grep -q "Map State: IsViewable"
}
browser_gone() { ! browser_shown; }
has_item() { [ -n "$(item_service)" ]; }
has_icon() { [ -n "$(icon_columns)" ]; }
registered() { bus_call -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
  -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher \
  RegisteredStatusNotifierItems | grep -q "$service"; }
layout() { bus_call -d "$service" -o /MenuBar -m com.canonical.dbusmenu.GetLayout -- 0 -1 '[]'; }
snap() { import -window root -crop 1280x40+0+0 "$1" 2>/dev/null; }
# The columns of the top panel where the program's icon shows (its magenta), or nothing.
icon_columns() {
  snap "$work/panel.png"
  convert "$work/panel.png" -crop 1280x27+0+0 txt:- | awk -F'[(),: ]+' '
    /^[0-9]/ && $3 > 150 && $5 > 100 && $4 < 100 {
      if (min == "" || $1 < min) min = $1
      if ($1 > max) max = $1
    }
    END { if (min != "") print min, max }'
}

xfce4-panel --disable-wm-check >"$work/panel.log" 2>&1 &
panel=$!
until_ok has_name org.kde.StatusNotifierWatcher || fail "the panel's tray has no watcher"
# The top panel, where the tray is: its bottom edge.
until_ok xdotool search --onlyvisible --class xfce4-panel >/dev/null || fail "no panel window"
[ -z "$(icon_columns)" ] || fail "the panel shows the icon's colour before the program runs"

"$vellicor" -ShowMainWindowOnLaunch NO 2>"$log" &
pid=$!
until_long has_item || fail "no StatusNotifierItem on the bus within 60 s"
service=$(item_service)
until_ok registered || fail "the panel's watcher did not take $service"
gdbus call --session -d "$service" -o /StatusNotifierItem -m org.freedesktop.DBus.Properties.Get \
  org.kde.StatusNotifierItem Menu | grep -q "'/MenuBar'" || fail "the item names no menu"

# The exported menu holds the status menu's items.
menu=$(layout)
for label in "Show Browser" "Float on Top" "Jukebox Mode" "Upcoming Tracks" "Controls" \
  "Preferences..." "About Vellicor" "Quit Vellicor"; do
  grep -qF "'label': <'$label'>" <<<"$menu" || fail "the exported menu lacks \"$label\": $menu"
done

# Where the panel shows the icon.
until_ok has_icon || fail "the icon did not show in the panel"
read -r left right < <(icon_columns)
ix=$(((left + right) / 2)) iy=13
panel_bottom=$(xwininfo -root -tree | awk '/"xfce4-panel"/ && / 1280x[0-9]+\+0\+0/ {
  split($0, a, " 1280x"); split(a[2], b, "+"); print b[1] }' | head -n 1)
[ -n "$panel_bottom" ] || fail "no top panel"

# The middle click: the pop-up below the panel; into it, across its controls, out: alive.
xdotool mousemove "$ix" "$iy" click 2
until_ok shown "Vellicor pop-up" || fail "no pop-up after a middle click at $ix,$iy"
eval "$(xdotool getwindowgeometry --shell "$(window "Vellicor pop-up")")"
[ "$Y" -ge "$panel_bottom" ] || fail "the pop-up ($Y) covers the panel (bottom $panel_bottom)"
for dx in 40 120 150 200 230 60 140; do
  for dy in 30 60 90 120 140; do xdotool mousemove $((X + dx)) $((Y + dy)); done
done
xdotool mousemove 640 500
until_ok gone "Vellicor pop-up" || fail "the pop-up stayed after the mouse left it"
kill -0 "$pid" 2>/dev/null || fail "the program died when the mouse left the pop-up"

# The left click shows the browser.
xdotool mousemove "$ix" "$iy" click 1
until_long browser_shown || fail "no browser after a left click"

# The panel's own menu grabs the keyboard: the browser stays.
xdotool windowactivate --sync "$(browser)" 2>/dev/null
below() { import -window root -crop 300x300+0+27 "$1" 2>/dev/null; }
below "$work/closed.png"
not() { ! "$@"; }
menu_drawn() { below "$work/open.png"; ! cmp -s "$work/closed.png" "$work/open.png"; }
xdotool mousemove 40 13 click 1
until_ok menu_drawn || fail "the panel's applications menu did not open"
sleep 1
browser_shown || fail "the browser went away while the panel's menu had the keyboard"
xdotool key Escape
until_ok not menu_drawn || fail "the applications menu stayed open"
# The right click: the panel asks for the exported menu (AboutToShow, which brings it up to date:
# the browser is shown now) and draws it.
menu_updated() { grep -qF "'label': <'Hide Browser'>" <<<"$(layout)"; }
# (A click the panel takes while it still closes its other menu is tried again.)
updated=0
for _ in 1 2 3; do
  xdotool mousemove "$ix" "$iy" click 3
  if until_ok menu_updated; then updated=1; break; fi
  xdotool key Escape
done
[ "$updated" = 1 ] || fail "the panel did not bring the menu up to date on a right click: \
$(layout | grep -o "'label': <'[A-Za-z ]*Browser'>")"
[ -n "${VL_TRAY_SHOT:-}" ] && sleep 1 && import -window root "$VL_TRAY_SHOT"
xdotool key Escape

# Another program's window in front: the browser goes.
xmessage -name elsewhere "Another program" &
other=$!
until_ok browser_gone || fail "the browser stayed while another program came to the front"
kill "$other" 2>/dev/null; other=

# The wheel over the icon as the hosts report it: XFCE and waybar in notches, down positive;
# KDE Plasma and LXQt in eighths of a degree, up positive. Down turns the volume down, up back up.
volume() { playerctl -p vellicor volume 2>/dev/null; }
volume_is() { awk -v v="$(volume)" -v w="$1" 'BEGIN { exit !(v != "" && v + 0 == w + 0) }'; }
scroll() { bus_call -d "$service" -o /StatusNotifierItem -m org.kde.StatusNotifierItem.Scroll -- "$1" vertical >/dev/null; }
until_ok volume_is 1 || fail "the player's volume is not 1 at start: $(volume)"
scroll 1
until_ok volume_is 0.9 || fail "a notch down (GTK's +1) did not turn the volume down: $(volume)"
scroll 120
until_ok volume_is 1 || fail "a notch up (Qt's +120) did not turn the volume up: $(volume)"

# "Quit Vellicor" chosen on the panel's side of the menu.
quit=$(grep -oP "\((\d+), \{[^{}]*'label': <'Quit Vellicor'>" <<<"$menu" | grep -oP '^\(\K\d+')
[ -n "$quit" ] || fail "no id for \"Quit Vellicor\""
bus_call -d "$service" -o /MenuBar -m com.canonical.dbusmenu.Event "$quit" clicked '<0>' 0 \
  >/dev/null || fail "the menu refused the click"
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running 30 s after \"Quit Vellicor\""
wait "$pid"; status=$?
kill "$panel" 2>/dev/null
exit $status
INNER

vl_start_xvfb || { echo "tray sni: Xvfb did not start"; exit 1; }
vl_start_wm || { echo "tray sni: openbox did not start"; exit 1; }
dbus-run-session -- bash "$work/inner.sh" "$vellicor" "$work/stderr.log" "$work"
status=$?
vl_stop_xvfb
vl_judge_run "tray sni" "$status" "$work/stderr.log"
