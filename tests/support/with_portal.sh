#!/usr/bin/env bash
# with_portal.sh PROGRAM [ARGS...]
# Runs PROGRAM beside the desktop's real shortcuts portal (portal_session.sh): an X server of its
# own (Xvfb), a private session bus and the portal chain on them, started fresh for this run.
# PROGRAM sees DISPLAY, DBUS_SESSION_BUS_ADDRESS and VL_TEST_PORTAL=1; its exit status is
# returned. Everything ends with it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/e2e_env.sh"
work=$(mktemp -d)
xvfb=
bus=
trap '[ -d "$work/portal" ] && "$here/portal_session.sh" --stop "$work/portal";
      [ -n "$bus" ] && kill "$bus" 2>/dev/null; vl_stop_xvfb; rm -rf "$work"' EXIT

vl_start_xvfb || { echo "with_portal: Xvfb did not start" >&2; exit 1; }
{ read -r address; read -r bus; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
[ -n "$address" ] || { echo "with_portal: no session bus" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$address
"$here/portal_session.sh" "$work/portal" || exit 1
VL_TEST_PORTAL=1 "$@"
