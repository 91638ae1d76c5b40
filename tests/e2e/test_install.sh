#!/usr/bin/env bash
# The program installed into a prefix of its own (cmake --install, as `make
# install` does): the desktop entry passes desktop-file-validate and starts
# the installed program, the icon is where XDG looks, and the installed
# program, started through the link in bin/, finds its pictures: the launcher
# window is cut to shape and shows its mascot and logo. `make uninstall`
# takes it all away again.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_require cmake desktop-file-validate make
build=$(cd "$(dirname "$program")/../.." && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
prefix="$E2E_TMP/prefix"
mkdir -p "$prefix"
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/logs/install.log" 2>&1 ||
  e2e_fail "cmake --install failed: $(tail -3 "$E2E_TMP/logs/install.log")"

entry="$prefix/share/applications/vantorek.desktop"
desktop-file-validate "$entry" || e2e_fail "the desktop entry does not validate"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "\"$prefix/bin/vantorek\"" ] || e2e_fail "the desktop entry starts $exec_line"
[ "$(identify -format '%m %wx%h' "$prefix/share/icons/hicolor/64x64/apps/vantorek.png")" = "PNG 64x64" ] ||
  e2e_fail "no 64 by 64 icon in the hicolor theme"

make_bundle "$HOME/Applications/Calculator.app"
e2e_start_program "$prefix/bin/vantorek"
e2e_show_launcher
shot="$E2E_TMP/shown.png"
ink() { convert "$shot" -crop "$1" -colorspace Gray -format '%[fx:1-mean]' info:; }
# Cut to shape (the rounded corner shows the black screen behind), the
# mascot (42,33, 131 square) and the logo (242,218, 151 by 39) drawn.
drawn() {
  e2e_screenshot "$shot"
  [ "$(e2e_pixel "$shot" 404 262)" = 0,0,0 ] && e2e_more "$(ink 131x131+446+295)" 0.05 &&
    e2e_more "$(ink 151x39+646+480)" 0.05
}
e2e_wait_until "the installed launcher window shows its shape and pictures" drawn
e2e_launch calc Calculator
e2e_key super+Return
e2e_wait_map_state "$E2E_LAUNCHER" IsViewable
e2e_key ctrl+q
e2e_wait_exit

make -s -C "$source_dir" uninstall PREFIX="$prefix" >"$E2E_TMP/logs/uninstall.log" 2>&1 ||
  e2e_fail "make uninstall failed: $(tail -3 "$E2E_TMP/logs/uninstall.log")"
left=$(find "$prefix" -not -type d)
[ -z "$left" ] || e2e_fail "make uninstall left: $left"
