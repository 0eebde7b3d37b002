#!/usr/bin/env bash
# vellicor_scrobble_e2e.sh VELLICOR DEMOLIB LSAN_SUPPRESSIONS WITH_KEYRING AS_SERVER
# Scrobbling end to end: the built program under Xvfb with the embedded player (silent, every
# demo track 61 s long), the password in a real keyring on a private session bus, and a strict
# Audioscrobbler 1.2 server on 127.0.0.1.
#  1. The program starts playing and logs in by itself (user name from the settings, password
#     from the keyring) when the network is reported up.
#  2. The server is killed; the track plays past its qualifying point (30.5 s); the program quits
#     with it playing: the submission fails and stays in the queue file.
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
sed -i 's|<key>Total Time</key><integer>[0-9]*</integer>|<key>Total Time</key><integer>61000</integer>|' "$library"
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

# 1. Play and log in at start.
start_server 0
run_program "$work/first.log" --play
wait_for 60 recorded handshake 1 || fail "no handshake within 60 s"
grep -q '"c": "vlq", "v": "0.1"' "$work/record" || fail "the client is not vlq 0.1"

# 2. The server goes away; quit once the first track has played past its point (30.5 s) and
#    before it ends (61 s). The player reports its position on the bus; the scrobbler counts
#    from its login, which a busy machine can delay by seconds: 45 s leaves room either way.
kill -KILL "$as"; wait "$as" 2>/dev/null
played_past() { local at; at=$(playerctl -p vellicor position 2>/dev/null) && [ "${at%.*}" -ge "$1" ]; }
wait_for 120 played_past 45 || fail "the first track did not play past 45 s"
quit_program
recorded submission 1 && fail "a submission reached a dead server"
queue="$XDG_DATA_HOME/Vellicor/scrobble-queue"
grep -q '^submission' "$queue" 2>/dev/null || fail "the track is not in the queue file"

# 3. The server is back with no session; the next run sends the queued track.
first_session=$(grep '"kind": "handshake"' "$work/record" | tail -n 1 | sed 's/.*"session": "\([0-9a-f]*\)".*/\1/')
start_server "$port"
run_program "$work/second.log"
wait_for 60 recorded submission 1 || fail "the queued submission did not arrive within 60 s"
sleep 1
quit_program
[ "$(grep -c '"kind": "submission"' "$work/record")" = 1 ] || fail "the track arrived more than once"
submission=$(grep '"kind": "submission"' "$work/record")
new_session=$(grep '"kind": "handshake"' "$work/record" | tail -n 1 | sed 's/.*"session": "\([0-9a-f]*\)".*/\1/')
[ "$new_session" != "$first_session" ] || fail "no new handshake"
echo "$submission" | grep -q "\"session\": \"$new_session\"" || fail "not sent with the new session"
echo "$submission" | grep -q '"l\[0\]": "61"' || fail "wrong length: $submission"
echo "$submission" | grep -q '"o\[0\]": "P"' || fail "wrong source: $submission"
echo "$submission" | grep -qE '"t\[0\]": "[^"]+"' || fail "no title: $submission"
echo "$submission" | grep -qE '"a\[0\]": "[^"]+"' || fail "no artist: $submission"

for f in "$work"/first.log "$work"/second.log "$queue" "$XDG_CONFIG_HOME"/Vellicor/*; do
  [ -f "$f" ] && grep -qF "$password" "$f" && fail "the password is in $f"
done
vl_sanitizer_report "$work"/first.log "$work"/second.log &&
  fail "sanitizer report"
echo "e2e scrobble: passed"
