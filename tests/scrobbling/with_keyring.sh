#!/usr/bin/env bash
# with_keyring.sh PROGRAM [ARGS...]
# Runs PROGRAM on a private session bus of its own with a real gnome-keyring-daemon (Secret
# Service only) whose login keyring is created and unlocked with an empty password, in a
# temporary home. PROGRAM sees VL_TEST_KEYRING=1. The daemon and the bus end with it.
set -uo pipefail
if [ -z "${VL_KEYRING_BUS:-}" ]; then
  exec env VL_KEYRING_BUS=1 dbus-run-session -- "$0" "$@"
fi

source "$(dirname "$0")/../support/e2e_env.sh"
home=$(mktemp -d)
daemon=
trap '[ -n "$daemon" ] && kill "$daemon" 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT
vl_test_home "$home"

# The daemon is not built with the sanitizers: the test's options are not its own.
# The password ends at the newline: an empty one.
printf '\n' | env -u ASAN_OPTIONS -u LSAN_OPTIONS -u UBSAN_OPTIONS \
  gnome-keyring-daemon --foreground --unlock --components=secrets >"$home/daemon.out" 2>&1 &
daemon=$!
for _ in $(seq 1 200); do
  [ -f "$XDG_DATA_HOME/keyrings/login.keyring" ] &&
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
    grep -q 'boolean true' && break
  sleep 0.05
done

VL_TEST_KEYRING=1 "$@"
