# Sourced by the test scripts that run our programs for real (tests/e2e, tests/packaging): the
# setup they share. Brings in xvfb.sh.
#
# vl_test_begin SUPPRESSIONS: the script's temporary folder `work` and what every run needs:
#   - the sanitizer options: the caller's ASAN_OPTIONS and UBSAN_OPTIONS when given, else leak
#     detection and stack traces; LeakSanitizer with the SUPPRESSIONS file;
#   - alerts answered by the program's scripted responder, Qt on the X server;
#   - an EXIT trap (vl_test_end) that ends what the script started and removes `work`.
# A script that needs a trap of its own calls vl_test_end from it.
#
# vl_test_home [DIR]: HOME and the XDG folders (config, data, cache, runtime) in DIR, `work`
#   when not given, created empty; the runtime folder private, as the XDG rules want it.
#
# vl_sanitizer_report FILE...: true when a file holds a sanitizer's report.

source "${BASH_SOURCE[0]%/*}/xvfb.sh"

vl_test_begin() {
  work=$(mktemp -d)
  xvfb=
  trap vl_test_end EXIT
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
  export LSAN_OPTIONS="suppressions=$1"
  export VL_ALERT_RESPONDER=auto QT_QPA_PLATFORM=xcb
}

vl_test_home() {
  local home=${1:-$work}
  export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
  export XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

vl_sanitizer_report() {
  grep -qE "AddressSanitizer|LeakSanitizer|runtime error:" "$@" 2>/dev/null
}

# The living descendants of process $1 (its children, theirs, ...), one a line; not the processes
# that ask.
vl_descendants() {
  ps -e -o pid= -o ppid= | awk -v root="$1" -v asking="$BASHPID" '
    { parent[$1] = $2 }
    END {
      for (p in parent) {
        q = p
        while (q != root && q != asking && q in parent && q > 1) q = parent[q]
        if (q == root && p != root) print p
      }
    }'
}

# vl_test_end: whatever the script started and left running (the program after a failure, a
# server, a tray host, a player) gets SIGTERM and, 3 s later, SIGKILL; the X server is ended and
# waited for; `work` is removed. Keeps the script's exit status.
vl_test_end() {
  local status=$? left
  left=$(vl_descendants $$ | grep -vx "${xvfb:-none}")
  if [ -n "$left" ]; then
    # shellcheck disable=SC2086
    kill -TERM $left 2>/dev/null
    for _ in $(seq 1 30); do
      left=$(vl_descendants $$ | grep -vx "${xvfb:-none}")
      [ -n "$left" ] || break
      sleep 0.1
    done
    # shellcheck disable=SC2086
    [ -z "$left" ] || kill -KILL $left 2>/dev/null
  fi
  vl_stop_xvfb
  [ -n "${work:-}" ] && rm -rf "$work"
  return "$status"
}

# vl_judge_run NAME STATUS LOG: the end of a script that ran the program: fails (exit 1) with the
# program's LOG when it holds a sanitizer report or STATUS is not 0, else says "NAME: passed".
vl_judge_run() {
  local name=$1 status=$2 log=$3
  if vl_sanitizer_report "$log"; then
    echo "$name: sanitizer report:"; cat "$log"; exit 1
  fi
  [ "$status" = 0 ] || { echo "$name: exit status $status"; cat "$log"; exit 1; }
  echo "$name: passed"
}
