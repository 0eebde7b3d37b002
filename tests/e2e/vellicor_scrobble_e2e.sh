#!/usr/bin/env bash
# vellicor_scrobble_e2e.sh VELLICOR DEMOLIB LSAN_SUPPRESSIONS WITH_KEYRING AS_SERVER
# Scrobbling end to end: the built program under Xvfb with the embedded player (silent, every
# demo track 40 s long), the password in a real keyring on a private session bus, and a strict
# Audioscrobbler 1.2 server on 127.0.0.1.
#  1. The service cannot be reached from the start. The program starts playing (--play), its
#     login fails, the first track plays to its end: the play waits in the queue file. It quits.
#  2. The server is up. The program starts playing again and logs in by itself (user name from
#     the settings, password from the keyring): the waiting play arrives once, and the track that
#     started before the login answered gets its now-playing notice. Then the server is killed;
#     the track plays past its qualifying point (20 s); the program quits with it playing: the
#     submission fails and stays in the queue file.
#  3. The server starts again (it knows no session); the program starts again, logs in and the
#     queued submission arrives once, with the new session id and the track's fields.
# No sanitizer report, exit status 0 each time, and the password nowhere in the clear.
set -uo pipefail
vellicor=$1 demolib=$2 supp=$3 with_keyring=$4 server=$5
if [ -z "${VL_TEST_KEYRING:-}" ]; then
  exec "$with_keyring" "$0" "$@"
fi

user=ana password='e2e-Pa55word'
source "$(dirname "$0")/../support/e2e_env.sh"
vl_test_begin "$supp"
# The home is the keyring's (with_keyring.sh).
fail() { echo "e2e scrobble: $*"; for f in "$work"/*.log "$work/record"; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done; exit 1; }
wait_for() { # wait_for SECONDS COMMAND...: polls COMMAND every 0.1 s
  local limit=$(( $1 * 10 )); shift
  for _ in $(seq 1 "$limit"); do "$@" && return 0; sleep 0.1; done
  return 1
}
recorded() { [ -f "$work/record" ] && [ "$(grep -c "\"kind\": \"$1\"" "$work/record")" -ge "$2" ]; }

"$demolib" >/dev/null || fail "the demo library could not be written"
library="$XDG_DATA_HOME/Vellicor/iTunes Music Library.xml"
sed -i 's|<key>Total Time</key><integer>[0-9]*</integer>|<key>Total Time</key><integer>40000</integer>|' "$library"
printf %s "$password" | secret-tool store --label="LastFM (Vellicor): $user" \
  name "application password" kind "LastFM (Vellicor)" account "$user" || fail "secret-tool store"

start_server() { # start_server PORT
  rm -f "$work/port"
  python3 "$server" "$1" "$user" "$password" "$work/record" >"$work/port" 2>>"$work/server.log" &
  as=$!
  wait_for 10 test -s "$work/port" || fail "the Audioscrobbler server did not start"
  port=$(head -n 1 "$work/port")
}
run_program() { # run_program LOG ARGS...
  local log=$1; shift
  "$vellicor" -ScrobblerHandshakeURL "http://127.0.0.1:$port" -LastFMScrobblingEnabled YES \
    -LastFMUsername "$user" -SilentPlayback YES "$@" 2>>"$log" &
  pid=$!
}
quit_program() {
  kill -TERM "$pid"
  wait_for 30 bash -c "! kill -0 $pid 2>/dev/null" || { kill -KILL "$pid"; fail "still running 30 s after SIGTERM"; }
  wait "$pid"; local status=$?
  [ "$status" = 0 ] || fail "exit status $status"
}

vl_start_xvfb || fail "Xvfb did not start"
queue="$XDG_DATA_HOME/Vellicor/scrobble-queue"
queued() { [ "$(grep -c '^submission' "$queue" 2>/dev/null)" -ge "$1" ]; }
played_past() { local at; at=$(playerctl -p vellicor position 2>/dev/null) && [ "${at%.*}" -ge "$1" ]; }
session_of_last_handshake() { grep '"kind": "handshake"' "$work/record" | tail -n 1 | sed 's/.*"session": "\([0-9a-f]*\)".*/\1/'; }

# 1. Offline from the start: a port where nothing listens yet.
start_server 0
kill -KILL "$as"; wait "$as" 2>/dev/null
run_program "$work/offline.log" --play
wait_for 90 queued 1 || fail "the first track's play was not queued while offline"
quit_program
[ -f "$work/record" ] && fail "something reached the server while it was down"
[ "$(grep -c '^submission' "$queue")" = 1 ] || fail "not exactly one play waits: $(grep -c '^submission' "$queue")"
grep -q '1 play waiting to be sent (the service unreachable)' "$work/offline.log" ||
  fail "the log does not say that a play waits, and why"

# 2. The service is up: the waiting play goes out after the login, the playing track is
#    announced. Then the server goes away; quit once the track has played past its point (20 s)
#    and before it ends (40 s).
start_server "$port"
run_program "$work/first.log" --play
wait_for 60 recorded handshake 1 || fail "no handshake within 60 s"
grep -q '"c": "vlq", "v": "0.1"' "$work/record" || fail "the client is not vlq 0.1"
wait_for 30 recorded submission 1 || fail "the play made offline did not arrive after the login"
wait_for 30 recorded nowplaying 1 || fail "no now-playing for the track started before the login"
grep '"kind": "nowplaying"' "$work/record" | grep -qE '"n": "[0-9]+"' ||
  fail "the now-playing has no track number: $(grep '"kind": "nowplaying"' "$work/record")"
first_session=$(session_of_last_handshake)
kill -KILL "$as"; wait "$as" 2>/dev/null
wait_for 60 played_past 28 || fail "the track did not play past 28 s"
quit_program
[ "$(grep -c '"kind": "submission"' "$work/record")" = 1 ] || fail "a submission reached a dead server"
grep -q '^submission' "$queue" 2>/dev/null || fail "the track is not in the queue file"

# 3. The server is back with no session; the next run sends the queued track.
start_server "$port"
run_program "$work/second.log"
wait_for 60 recorded submission 2 || fail "the queued submission did not arrive within 60 s"
sleep 1
quit_program
[ "$(grep -c '"kind": "submission"' "$work/record")" = 2 ] || fail "a play arrived more than once"
offline=$(grep '"kind": "submission"' "$work/record" | head -n 1)
submission=$(grep '"kind": "submission"' "$work/record" | tail -n 1)
new_session=$(session_of_last_handshake)
[ "$new_session" != "$first_session" ] || fail "no new handshake"
echo "$submission" | grep -q "\"session\": \"$new_session\"" || fail "not sent with the new session"
start_of() { echo "$1" | sed 's/.*"i\[0\]": "\([0-9]*\)".*/\1/'; }
[ "$(start_of "$offline")" != "$(start_of "$submission")" ] || fail "the same play was sent twice"
for sent in "$offline" "$submission"; do
  echo "$sent" | grep -q '"l\[0\]": "40"' || fail "wrong length: $sent"
  echo "$sent" | grep -q '"o\[0\]": "P"' || fail "wrong source: $sent"
  echo "$sent" | grep -qE '"t\[0\]": "[^"]+"' || fail "no title: $sent"
  echo "$sent" | grep -qE '"a\[0\]": "[^"]+"' || fail "no artist: $sent"
  echo "$sent" | grep -qE '"n\[0\]": "[0-9]+"' || fail "no track number: $sent"
done

for f in "$work"/offline.log "$work"/first.log "$work"/second.log "$queue" "$XDG_CONFIG_HOME"/Vellicor/*; do
  [ -f "$f" ] && grep -qF "$password" "$f" && fail "the password is in $f"
done
vl_sanitizer_report "$work"/offline.log "$work"/first.log "$work"/second.log &&
  fail "sanitizer report"
echo "e2e scrobble: passed"
