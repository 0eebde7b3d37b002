#!/usr/bin/env bash
# vellicor_package.sh BUILD_DIR DEMOLIB LSAN_SUPPRESSIONS
# Makes the Debian package of the build tree with CPack, unpacks it into a temporary root
# (dpkg -x) and checks what it installs: the program and its launcher, Plaudex with its SONAME,
# headers and pkg-config file (a small program is compiled and run against them), the desktop
# file and AppStream metainfo (validated), the icons at their sizes, the menu entry a desktop
# shows, the man pages and the changelog, and the control file's shlibs and ldconfig trigger.
# Then it starts the installed program under Xvfb over the demo library, away from the build
# tree, and expects its window, a clean quit on SIGTERM and no sanitizer report.
set -uo pipefail
build=$1 demolib=$2 supp=$3

source "$(dirname "$0")/../support/e2e_env.sh"
vl_test_begin "$supp"
fail() { echo "package: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/vellicor_*_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { cat "$work/cpack.log"; fail "no vellicor_*.deb made"; }
depends=$(dpkg-deb --field "$deb" Depends)
echo "$depends" | grep -q "libqt6widgets6" || fail "Depends lacks the Qt libraries: $depends"
echo "$depends" | grep -q "plaudex" && fail "Depends names the library the package holds: $depends"
dpkg-deb --info "$deb" shlibs | grep -qx "libplaudex 1 vellicor (>= [0-9.]*)" ||
  fail "no shlibs entry for libplaudex.so.1"
dpkg-deb --info "$deb" triggers | grep -qx "activate-noawait ldconfig" || fail "no ldconfig trigger"
dpkg-deb --field "$deb" Description | awk 'length > 80 { bad = 1 } END { exit bad }' ||
  fail "a description line is longer than 80 characters"

root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
usr=$root/usr
for f in bin/vellicor bin/vellicor-launcher lib/libplaudex.so lib/libplaudex.so.1 \
         include/plaudex/Plaudex.h lib/pkgconfig/plaudex.pc share/applications/vellicor.desktop \
         share/metainfo/org.vellicor.Vellicor.metainfo.xml share/man/man1/vellicor.1.gz \
         share/man/man1/vellicor-launcher.1.gz share/doc/vellicor/changelog.gz \
         share/doc/vellicor/copyright; do
  [ -e "$usr/$f" ] || fail "missing $f"
done
# The copyright file in the machine-readable format, a licence for every paragraph of files.
copyright=$usr/share/doc/vellicor/copyright
head -n 1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not in the machine-readable format"
[ "$(grep -c '^Files: ' "$copyright")" = "$(grep -c '^License: [^ ]' "$copyright")" ] &&
  grep -qx 'Files: \*' "$copyright" || fail "the copyright file does not give every file a licence"
# The MIT licence (Expat, in Debian's words) with its text, in the copyright file, the metainfo
# and Plaudex's pkg-config file.
grep -qx 'License: Expat' "$copyright" && grep -q 'Permission is hereby granted' "$copyright" ||
  fail "the copyright file does not give the MIT licence"
grep -q '<project_license>MIT</project_license>' "$usr/share/metainfo/org.vellicor.Vellicor.metainfo.xml" ||
  fail "the metainfo names no project licence"
grep -qx 'License: MIT' "$usr/lib/pkgconfig/plaudex.pc" || fail "plaudex.pc names no licence"
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/vellicor.png
  [ -f "$icon" ] || fail "missing the ${size}px icon"
  identify -format '%wx%h' "$icon" | grep -qx "${size}x${size}" || fail "the ${size}px icon has another size"
done
readelf -d "$usr/lib/libplaudex.so.1" | grep -q 'SONAME.*\[libplaudex\.so\.1\]' || fail "no SONAME libplaudex.so.1"
readelf -d "$usr/bin/vellicor" | grep -q 'RUNPATH.*\$ORIGIN/../lib' || fail "no RUNPATH \$ORIGIN/../lib"

desktop-file-validate "$usr/share/applications/vellicor.desktop" || fail "desktop file invalid"
appstreamcli validate --no-net --strict "$usr/share/metainfo/org.vellicor.Vellicor.metainfo.xml" ||
  fail "metainfo invalid"

# A desktop's application menu (LXDE's layout) lists the program, with the package's icon.
XDG_DATA_DIRS=$usr/share:/usr/share /usr/bin/python3 "$(dirname "$0")/vellicor_menu.py" \
  /etc/xdg/menus/lxde-applications.menu "$usr/share/icons/hicolor/" || fail "not in the menu"

# A program of someone else's, built against the installed library through pkg-config.
export PKG_CONFIG_PATH=$usr/lib/pkgconfig
[ "$(pkg-config --modversion plaudex)" = 1.0.0 ] || fail "pkg-config gives another version"
cat >"$work/user.cpp" <<'CPP'
#include <plaudex/Plaudex.h>
#include <iostream>
int main() { std::cout << Plaudex::libraryVersion() << '\n'; }
CPP
# A library built with the sanitizers needs a program that loads their runtime first.
sanitize=()
readelf -d "$usr/lib/libplaudex.so.1" | grep -q 'libasan' && sanitize=(-fsanitize=address,undefined)
c++ -std=c++20 "${sanitize[@]}" "$work/user.cpp" -o "$work/user" $(pkg-config --cflags --libs plaudex) ||
  fail "a program does not build against the installed library"
[ "$(LD_LIBRARY_PATH=$usr/lib "$work/user")" = 1.0.0 ] || fail "the installed library does not run"

# The installed program resolves its library inside the root, not in the build tree.
found=$(ldd "$usr/bin/vellicor" | awk '/libplaudex/ {print $3}')
[ -n "$found" ] && [ "$(readlink -f "$found")" = "$(readlink -f "$usr/lib/libplaudex.so.1")" ] ||
  fail "the program finds its library at '$found', not next to it"

vl_test_home "$work/home"
"$demolib" >/dev/null || fail "the demo library could not be written"

vl_start_xvfb || fail "Xvfb did not start"

# Started from elsewhere, so that nothing is found through the working folder.
(cd / && exec "$usr/bin/vellicor" --silent 2>"$work/stderr.log") &
pid=$!
up=0
for _ in $(seq 1 600); do
  xdotool search --onlyvisible --class vellicor >/dev/null 2>&1 && { up=1; break; }
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ "$up" = 1 ] || { kill -KILL "$pid" 2>/dev/null; cat "$work/stderr.log"; fail "no window within 60 s"; }
kill -TERM "$pid"
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "still running 30 s after SIGTERM"; }
wait "$pid"; status=$?
vl_stop_xvfb
vl_sanitizer_report "$work/stderr.log" &&
  { cat "$work/stderr.log"; fail "sanitizer report"; }
[ "$status" = 0 ] || { cat "$work/stderr.log"; fail "exit status $status"; }
echo "package: $(basename "$deb") installs and runs"
