#!/usr/bin/env bash
# vellicor_cli.sh VELLICOR PLAUDEX_SCROBBLE MANPAGE LSAN_SUPPRESSIONS
# The built program as a command-line tool, from a terminal without a display: --help, --version,
# a wrong option, a missing value and the start without a graphical session. None of them may
# touch the settings or the library; the man page names every option --help names.
set -uo pipefail
vellicor=$1 scrobble=$2 manpage=$3 supp=$4

source "$(dirname "$0")/../support/e2e_env.sh"
vl_test_begin "$supp"
# A home whose settings and data folders do not exist: none may be made.
export HOME=$work XDG_CONFIG_HOME=$work/.config XDG_DATA_HOME=$work/.local/share
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

failures=0
fail() { echo "cli: $*"; failures=$((failures + 1)); }

# expect NAME STATUS STDOUT_PATTERN STDERR_PATTERN -- ARGUMENTS...  (an empty pattern: anything)
expect() {
  local name=$1 want=$2 out_pattern=$3 err_pattern=$4
  shift 5
  "$vellicor" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" = "$want" ] || fail "$name: exit status $status, expected $want"
  [ -z "$out_pattern" ] || grep -qE -- "$out_pattern" "$work/out" ||
    fail "$name: standard output lacks /$out_pattern/"
  [ -z "$err_pattern" ] || grep -qE -- "$err_pattern" "$work/err" ||
    fail "$name: standard error lacks /$err_pattern/"
}

expect help 0 '^Usage: vellicor ' '' -- --help
expect version 0 '^vellicor [0-9]+\.[0-9]+\.[0-9]+$' '' -- --version
grep -qE '^Plaudex [0-9]+\.[0-9]+\.[0-9]+$' "$work/out" || fail "version: no Plaudex version"
expect unknown 2 '' '^vellicor: unknown option --bogus-flag$' -- --play --bogus-flag
grep -q "Try 'vellicor --help'" "$work/err" || fail "unknown: no usage hint"
[ -s "$work/out" ] && fail "unknown: wrote to standard output"
expect missing-value 2 '' '^vellicor: option --library needs a FILE$' -- --library
expect no-display 1 '' 'needs a graphical session' -- -OSDEnabled NO
[ "$(wc -l <"$work/err")" = 1 ] || { fail "no-display: more than one line:"; cat "$work/err"; }
[ -e "$XDG_CONFIG_HOME" ] || [ -e "$XDG_DATA_HOME" ] && fail "settings or library were touched"

"$vellicor" --help | grep -oE '^  --?[A-Za-z-]+' | sed 's/^ *//' | sort -u >"$work/options"
sed 's/\\-/-/g' "$manpage" >"$work/manpage"
while read -r option; do
  grep -q -- "$option" "$work/manpage" || fail "the man page does not name $option"
done <"$work/options"

"$scrobble" --help >"$work/out" 2>&1 || fail "plaudex-scrobble --help: exit status $?"
grep -q '^usage: plaudex-scrobble' "$work/out" || fail "plaudex-scrobble --help: no usage"

if vl_sanitizer_report "$work/err"; then
  fail "sanitizer report"; cat "$work/err"
fi
[ "$failures" = 0 ] && echo "cli: passed"
exit $((failures > 0))
