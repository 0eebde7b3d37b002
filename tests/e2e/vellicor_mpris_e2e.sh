#!/usr/bin/env bash
# vellicor_mpris_e2e.sh MODE VELLICOR DEMOLIB LSAN_SUPPRESSIONS WITH_KEYRING AS_SERVER FAKE_PLAYER LIBGEN
# The program on the desktop's media bus, end to end: the built program under Xvfb on a private
# session bus (with a real keyring), in a temporary home.
#   busy-answers:    the embedded player plays a large library (LIBGEN's, 10,000 tracks, silent);
#                    a file is handed to it over MPRIS (playerctl open), so that it adds the file,
#                    saves its library and the browser syncs it again; meanwhile playerctl status
#                    and metadata must answer (within the bus's time-out), every time. The longest
#                    answer is printed.
#   follow-scrobble: the program follows a small MPRIS player (FAKE_PLAYER) with scrobbling on
#                    against a strict Audioscrobbler server on 127.0.0.1; the player plays a 31 s
#                    track for 16 s (past its qualifying point, 15.5 s) and stops: the server gets
#                    the now-playing notice and then the submission of that track, once.
# Each run ends with SIGTERM, exit status 0 and no sanitizer report.
set -uo pipefail
mode=$1 vellicor=$2 demolib=$3 supp=$4 with_keyring=$5 server=$6 fake=$7 libgen=$8
if [ -z "${VL_TEST_KEYRING:-}" ]; then
  exec "$with_keyring" "$0" "$@"
fi

user=ana password='e2e-Pa55word'
source "$(dirname "$0")/../support/e2e_env.sh"
vl_test_begin "$supp"
# The home is the keyring's (with_keyring.sh).
log=$work/program.log
fail() {
  echo "e2e mpris ($mode): $*"
  for f in "$work"/*.log "$work/record"; do [ -f "$f" ] && { echo "--- $f"; tail -n 60 "$f"; }; done
  exit 1
}
wait_for() { # wait_for SECONDS COMMAND...: polls COMMAND every 0.1 s
  local limit=$(( $1 * 10 )); shift
  for _ in $(seq 1 "$limit"); do "$@" && return 0; sleep 0.1; done
  return 1
}
quit_program() {
  kill -TERM "$pid"
  wait_for 30 bash -c "! kill -0 $pid 2>/dev/null" || fail "still running 30 s after SIGTERM"
  wait "$pid"; local status=$?
  pid=
  [ "$status" = 0 ] || fail "exit status $status"
  vl_sanitizer_report "$log" && fail "sanitizer report"
}
now_ms() { date +%s%3N; }

"$demolib" >/dev/null || fail "the demo library could not be written"
library="$XDG_DATA_HOME/Vellicor/iTunes Music Library.xml"
vl_start_xvfb || fail "Xvfb did not start"

case $mode in
busy-answers)
  "$libgen" 10000 "$library" >/dev/null || fail "libgen"
  "$vellicor" -SilentPlayback YES --play 2>"$log" &
  pid=$!
  status() { [ "$(playerctl --player=vellicor status 2>/dev/null)" = Playing ]; }
  wait_for 120 status || fail "the published player does not say Playing within 120 s"
  python3 -c 'import wave, sys
w = wave.open(sys.argv[1], "wb"); w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000)
w.writeframes(b"\0\0" * 8000 * 60); w.close()' "$work/added.wav" || fail "no wav file"
  playerctl --player=vellicor open "file://$work/added.wav" || fail "playerctl open"
  # The player adds the file and saves its library; the browser reads the library again. Every
  # question meanwhile is answered: asked for 15 s, and on until the save is done (at most 90 s).
  saved() { grep -q "added.wav" "$library"; }
  longest=0 asked=0 started=$SECONDS
  while [ $(( SECONDS - started )) -lt 15 ] || { ! saved && [ $(( SECONDS - started )) -lt 90 ]; }; do
    for question in status "metadata --format {{title}}"; do
      before=$(now_ms)
      # shellcheck disable=SC2086
      answer=$(playerctl --player=vellicor $question 2>&1) || fail "no answer to $question: $answer"
      [ -n "$answer" ] || fail "an empty answer to $question"
      took=$(( $(now_ms) - before ))
      [ "$took" -gt "$longest" ] && longest=$took
      asked=$(( asked + 1 ))
    done
  done
  saved || fail "the added file is not in the saved library"
  echo "e2e mpris: $asked answers while the library was saved and synced, the longest in ${longest} ms"
  quit_program
  ;;
follow-scrobble)
  printf %s "$password" | secret-tool store --label="LastFM (Vellicor): $user" \
    name "application password" kind "LastFM (Vellicor)" account "$user" || fail "secret-tool store"
  python3 "$server" 0 "$user" "$password" "$work/record" >"$work/port" 2>>"$work/server.log" &
  wait_for 10 test -s "$work/port" || fail "the Audioscrobbler server did not start"
  port=$(head -n 1 "$work/port")
  recorded() { [ -f "$work/record" ] && [ "$(grep -c "\"kind\": \"$1\"" "$work/record")" -ge "$2" ]; }
  mkfifo "$work/fake.in"
  "$fake" org.mpris.MediaPlayer2.fake <"$work/fake.in" >"$work/fake.log" 2>&1 &
  exec 5>"$work/fake.in"
  wait_for 10 grep -q ready "$work/fake.log" || fail "the fake player did not start"
  acknowledged() { [ "$(grep -c '^done' "$work/fake.log")" -gt "$1" ]; }
  tell() { # tell COMMAND: one command to the fake player, which acknowledges each
    local done_before
    done_before=$(grep -c '^done' "$work/fake.log")
    printf '%s\n' "$1" >&5
    wait_for 10 acknowledged "$done_before" || fail "the fake player did not take $1"
  }
  "$vellicor" -PlayerBusName org.mpris.MediaPlayer2.fake -ScrobblerHandshakeURL "http://127.0.0.1:$port" \
    -LastFMScrobblingEnabled YES -LastFMUsername "$user" 2>"$log" &
  pid=$!
  wait_for 60 recorded handshake 1 || fail "no handshake within 60 s"
  tell "length 31"; tell "good Followed"; tell "status Playing"
  wait_for 20 recorded nowplaying 1 || fail "no now-playing notice within 20 s"
  grep '"kind": "nowplaying"' "$work/record" | grep -q '"t": "Followed"' ||
    fail "the notice is not the followed track's"
  sleep 16
  tell "status Stopped"
  wait_for 20 recorded submission 1 || fail "no submission within 20 s of the stop"
  submission=$(grep '"kind": "submission"' "$work/record")
  for field in '"t\[0\]": "Followed"' '"a\[0\]": "Fake Artist"' '"b\[0\]": "Fake Album"' \
               '"l\[0\]": "31"' '"o\[0\]": "P"'; do
    echo "$submission" | grep -qE "$field" || fail "the submission lacks $field: $submission"
  done
  quit_program
  [ "$(grep -c '"kind": "submission"' "$work/record")" = 1 ] || fail "submitted more than once"
  ;;
*)
  fail "unknown mode"
  ;;
esac
echo "e2e mpris ($mode): passed"
