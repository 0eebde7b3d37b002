#!/usr/bin/env bash
# vellicor_first_start.sh VELLICOR TAGFILE LSAN_SUPPRESSIONS
# A new user's first start: a fresh home whose ~/Music holds real files made here with
# GStreamer and tagged with vl_tagfile (TAGFILE): an MP3 album with an embedded cover, a FLAC
# album with a cover.jpg beside it (non-ASCII names), an Ogg Vorbis album without a cover, an AAC
# compilation of three artists, an untagged file, a broken MP3, an empty FLAC and a text file.
# The program reads the folder at its first start while its browser shows; without a restart the
# browser must show the four albums (the compilation as one, nothing of the untagged and broken
# files), with the embedded and the folder cover drawn in the row, and a search for the
# compilation must play it. Ends with SIGTERM: exit status 0 and no sanitizer report.
# With VL_SCREENSHOTS set to a folder, the browser's picture is kept there as first-start.png.
set -uo pipefail
vellicor=$1 tagfile=$2 supp=$3

source "$(dirname "$0")/../support/e2e_env.sh"
vl_test_begin "$supp"
vl_test_home
fail() { echo "first-start: $*"; [ -f "$work/stderr.log" ] && cat "$work/stderr.log"; exit 1; }

music=$HOME/Music
red=$work/red.jpg blue=$work/blue.jpg
convert -size 300x300 gradient:'#e03030-#b01c1c' "$red" || fail "no red cover"
convert -size 300x300 gradient:'#3050e0-#1c30b0' "$blue" || fail "no blue cover"

# tone FILE ENCODER...: half a second of a tone, encoded by the GStreamer elements given.
tone() {
  local file=$1; shift
  mkdir -p "$(dirname "$file")"
  gst-launch-1.0 -q audiotestsrc wave=sine freq=440 num-buffers=20 ! audioconvert ! "$@" \
    ! filesink location="$file" >/dev/null || fail "GStreamer could not write $file"
}
tag() { "$tagfile" "$@" || fail "could not tag $1"; }

for n in 1 2 3 4; do
  f="$music/Aardvark/Red Album/0$n Red $n.mp3"
  tone "$f" lamemp3enc
  tag "$f" --cover "$red" TITLE="Red $n" ARTIST=Aardvark ALBUM="Red Album" TRACKNUMBER=$n
done
for n in 1 2 3; do
  f="$music/Björk Blå/Blå Sky/0$n Blå $n.flac"
  tone "$f" flacenc
  tag "$f" TITLE="Blå $n" ARTIST="Björk Blå" ALBUM="Blå Sky" TRACKNUMBER=$n
done
cp "$blue" "$music/Björk Blå/Blå Sky/cover.jpg"
for n in 1 2 3; do
  f="$music/Zoë Grün/Grüne Wiese/0$n Wiese $n.ogg"
  tone "$f" vorbisenc ! oggmux
  tag "$f" TITLE="Wiese $n" ARTIST="Zoë Grün" ALBUM="Grüne Wiese" TRACKNUMBER=$n
done
n=0
for artist in "Ana Ampère" "Bo Bass" "Cy Chord"; do
  n=$((n + 1))
  f="$music/Compilations/Various Hits/0$n $artist.m4a"
  tone "$f" avenc_aac ! mp4mux
  tag "$f" TITLE="Hit $n" ARTIST="$artist" ALBUM="Various Hits" COMPILATION=1 TRACKNUMBER=$n
done
tone "$music/untagged.ogg" vorbisenc ! oggmux
head -c 4096 /dev/zero >"$music/broken.mp3"
: >"$music/empty.flac"
echo "not music" >"$music/notes.txt"

vl_start_xvfb || fail "Xvfb did not start"
vl_start_wm || fail "openbox did not start"
log=$work/stderr.log
"$vellicor" --silent 2>"$log" &
pid=$!

# The browser: the program's widest window.
browser() {
  for w in $(xdotool search --onlyvisible --class vellicor 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"; echo "$WIDTH $w"
  done | sort -n | tail -n 1 | cut -d' ' -f2
}
wait_for_line() { # PATTERN SECONDS
  for _ in $(seq 1 $(($2 * 10))); do
    grep -qE "$1" "$log" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# Pixels of the picture $1 near the colour $2.
pixels_near() {
  convert "$1" -fuzz 14% -fill white -opaque "$2" -fill black +opaque white \
    -format '%[fx:int(mean*w*h)]' info:
}

for _ in $(seq 1 600); do [ -n "$(browser)" ] && break; sleep 0.1; done
wid=$(browser)
[ -n "$wid" ] || fail "no browser window within 60 s"
wait_for_line "Added 14 files to the library \(0 already there, 2 unreadable\)" 60 ||
  fail "the music folder was not read as expected"
grep -q 'Cannot read ".*/broken.mp3"' "$log" && grep -q 'Cannot read ".*/empty.flac"' "$log" ||
  fail "the unreadable files are not named in the log"
# The browser takes the albums in while it is shown: four, the compilation one of them.
wait_for_line "Library read: 4 albums, 14 tracks" 30 || fail "the browser did not read the four albums"

# The row draws the embedded cover (the selected album, the first by artist) and the folder's.
shot=$work/browser.png
drawn=0
for _ in $(seq 1 100); do
  import -window "$wid" "$shot" 2>/dev/null || continue
  r=$(pixels_near "$shot" '#c82626') b=$(pixels_near "$shot" '#2640c8')
  if [ "${r:-0}" -gt 2000 ] && [ "${b:-0}" -gt 500 ]; then drawn=1; break; fi
  sleep 0.1
done
[ "$drawn" = 1 ] || fail "the covers are not drawn in the row (red ${r:-?}, blue ${b:-?} pixels)"
if [ -n "${VL_SCREENSHOTS:-}" ]; then cp "$shot" "$VL_SCREENSHOTS/first-start.png"; fi

# The compilation is in the row: found by a search and played.
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
xdotool type --delay 80 various
xdotool key Return
sleep 1
xdotool key Return
wait_for_line 'Playing ".*" from "Various Hits"' 10 || fail "the compilation did not play"

kill -TERM "$pid"
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "still running 30 s after SIGTERM"; }
wait "$pid"; status=$?
vl_sanitizer_report "$log" && fail "sanitizer report"
[ "$status" = 0 ] || fail "exit status $status"
echo "first-start: passed"
