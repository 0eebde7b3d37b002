#!/usr/bin/env bash
# portal_session.sh DIR        start the desktop's shortcuts portal on the session bus
# portal_session.sh --stop DIR end what a start with DIR began and remove DIR
#
# The real chain of a KDE Plasma desktop, headless: kglobalaccel5 (grabs the keys on the X
# server) -> xdg-desktop-portal-kde (the backend) -> xdg-desktop-portal (the frontend, picking the
# KDE backend through XDG_CURRENT_DESKTOP=KDE), each started once the one before owns its bus
# name. Returns 0, silent, once org.freedesktop.portal.Desktop offers
# org.freedesktop.portal.GlobalShortcuts; 1 with a message and the end of the logs otherwise.
#
# Needs DBUS_SESSION_BUS_ADDRESS (a private bus of the test: nothing else may own the portal's
# names, and nothing may have called the portal before, or the bus would have started it with
# its own environment) and DISPLAY (an X server of the test). DIR must be fresh for each run: the
# daemons keep their settings there (kglobalaccel remembers what it bound under the session's
# token) with their logs (*.log) and their process ids (pids). Everything the bus starts for the
# portal (document portal, permission store) is given the same private folders.
set -uo pipefail

fail() { echo "portal_session: $*" >&2; exit 1; }

call_bus() {
  gdbus call --session --timeout 5 --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method "org.freedesktop.DBus.$1" "${@:2}"
}
owned() { call_bus NameHasOwner "$1" 2>/dev/null | grep -q true; }
owner_pid() { call_bus GetConnectionUnixProcessID "$1" 2>/dev/null | tr -dc '0-9 ' | awk '{print $NF}'; }

if [ "${1:-}" = --stop ]; then
  dir=${2:?usage: portal_session.sh --stop DIR}
  if [ -f "$dir/pids" ]; then
    pids=$(cut -d' ' -f1 "$dir/pids")
    # shellcheck disable=SC2086
    kill $pids 2>/dev/null
    for _ in $(seq 1 50); do
      alive=
      for p in $pids; do kill -0 "$p" 2>/dev/null && alive=1; done
      [ -z "$alive" ] && break
      sleep 0.1
    done
    # shellcheck disable=SC2086
    [ -n "$alive" ] && kill -KILL $pids 2>/dev/null
  fi
  # the document portal's FUSE mount, if it is still there
  grep -q " $dir/runtime/doc " /proc/mounts 2>/dev/null && fusermount3 -u -z "$dir/runtime/doc"
  rm -rf "$dir"
  exit 0
fi

dir=${1:?usage: portal_session.sh DIR}
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus (DBUS_SESSION_BUS_ADDRESS)"
[ -n "${DISPLAY:-}" ] || fail "no X server (DISPLAY)"
kglobalaccel=/usr/bin/kglobalaccel5
frontend=/usr/libexec/xdg-desktop-portal
backend=$(sed -n 's/^Exec=//p' /usr/share/dbus-1/services/org.freedesktop.impl.portal.desktop.kde.service 2>/dev/null)
for program in "$kglobalaccel" "$frontend" "$backend"; do
  [ -n "$program" ] && [ -x "$program" ] || fail "not installed: ${program:-xdg-desktop-portal-kde} (scripts/setup)"
done

mkdir -p "$dir"/{config,data,cache,runtime} || fail "cannot make $dir"
chmod 700 "$dir/runtime"
dir=$(cd "$dir" && pwd)
: >"$dir/pids"
environment=(XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" XDG_CACHE_HOME="$dir/cache"
             XDG_RUNTIME_DIR="$dir/runtime" XDG_CURRENT_DESKTOP=KDE DISPLAY="$DISPLAY"
             QT_QPA_PLATFORM=xcb)
activation=
for pair in "${environment[@]}"; do activation+="${activation:+, }'${pair%%=*}': '${pair#*=}'"; done
call_bus UpdateActivationEnvironment "{$activation}" >/dev/null 2>&1 ||
  fail "the bus at $DBUS_SESSION_BUS_ADDRESS does not answer"

stop_started() {
  # shellcheck disable=SC2046
  kill $(cut -d' ' -f1 "$dir/pids") 2>/dev/null
}

# launch NAME LOG PROGRAM: starts PROGRAM (not built with the sanitizers: the test's options are
# not its own) and waits, at most 15 s, until NAME is owned on the bus.
launch() {
  local name=$1 log=$2 program=$3 pid
  env -u WAYLAND_DISPLAY -u ASAN_OPTIONS -u LSAN_OPTIONS -u UBSAN_OPTIONS "${environment[@]}" \
    "$program" </dev/null >"$dir/$log" 2>&1 &
  pid=$!
  for _ in $(seq 1 150); do
    if owned "$name"; then
      # the owner: a copy that the bus started may have won the name
      echo "$(owner_pid "$name") $name" >>"$dir/pids"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  owned "$name" && { echo "$(owner_pid "$name") $name" >>"$dir/pids"; return 0; }
  kill "$pid" 2>/dev/null
  stop_started
  fail "$program did not take $name; the end of $dir/$log:
$(tail -n 15 "$dir/$log")"
}

launch org.kde.kglobalaccel kglobalaccel.log "$kglobalaccel"
launch org.freedesktop.impl.portal.desktop.kde portal-kde.log "$backend"
launch org.freedesktop.portal.Desktop portal.log "$frontend"

for _ in $(seq 1 50); do
  if gdbus call --session --timeout 5 --dest org.freedesktop.portal.Desktop \
      --object-path /org/freedesktop/portal/desktop \
      --method org.freedesktop.DBus.Properties.Get org.freedesktop.portal.GlobalShortcuts version \
      2>/dev/null | grep -q uint32; then
    # what the bus started for the portal, so that --stop ends it too
    for name in org.freedesktop.portal.Documents org.freedesktop.impl.portal.PermissionStore; do
      pid=$(owner_pid "$name")
      [ -n "$pid" ] && ! grep -q "^$pid " "$dir/pids" && echo "$pid $name" >>"$dir/pids"
    done
    exit 0
  fi
  sleep 0.1
done
stop_started
fail "the portal offers no GlobalShortcuts; the end of $dir/portal.log:
$(tail -n 15 "$dir/portal.log")"
