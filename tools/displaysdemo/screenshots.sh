#!/usr/bin/env bash
# Takes the pictures of the bezel, the floater, the ticker and the desktop art under Xvfb with a
# compositor (so that the windows' translucency shows): screenshots.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:?build directory}
out=${2:?output directory}
demo="$build/bin/vl_displays_demo"
mkdir -p "$out"

shot() { # name seconds demo-arguments... (screen size from $screen, 1280x800 unless set)
  local name=$1 wait=$2
  shift 2
  xvfb-run -a -s "-screen 0 ${screen:-1280x800}x24" bash -c '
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
# The desktop art with its panel open, in two quarters and on two screen sizes.
screen=1280x800 shot desk-art-top-left.png 4 --desk-art 0 --panel
screen=1920x1080 shot desk-art-bottom-right.png 4 --desk-art 3 --panel
