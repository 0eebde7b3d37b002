#!/usr/bin/env bash
# Takes the pictures of the bezel, the floater and the ticker under Xvfb with a compositor (so
# that the windows' translucency shows): screenshots.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:?build directory}
out=${2:?output directory}
demo="$build/bin/vl_displays_demo"
mkdir -p "$out"

shot() { # name seconds demo-arguments...
  local name=$1 wait=$2
  shift 2
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    xcompmgr -n & comp=$!
    "$0" "${@:3}" & app=$!
    sleep "$2"
    import -window root "$1"
    kill $app $comp 2>/dev/null || true
    wait 2>/dev/null || true
  ' "$demo" "$out/$name" "$wait" "$@"
}

shot bezel.png 3 --bezel bezelVolume.png --level 6
shot bezel-play.png 3 --bezel bezelPlay.png
shot floater.png 3 --floater
shot floater-unlocked.png 3 --unlocked
shot ticker.png 7.5 --ticker
