#!/usr/bin/env bash
# Names in the cache of any length (any program can write the file): 255
# letters, 3,000 letters with accents (two combining marks each) and a
# million letters, each launched with "1" and Return from the most-used list.
# The application starts and its launch is counted, and the launch overlay
# shows at its place but ends at the screen's right edge, its box and letters
# reaching that edge. The program stays up throughout.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
make_bundle "$HOME/Applications/Calculator.app"
e2e_paint_root '#808080'
e2e_start_program "$program"
cache=$(e2e_cache_file)

# name <count> <letter>: the SQL for count letters, a letter being any text.
name() { printf "replace(printf('%%.*c', %d, '~'), '~', %s)" "$1" "$2"; }

# The overlay's box darkens the grey by half up to the screen's edge, and
# letters stand at that edge.
overlay_reaches_the_edge() {
  local shot="$E2E_TMP/overlay.png"
  e2e_screenshot "$shot"
  [ "$(e2e_fraction "$shot" 1180x6+80+742 'abs(r-0.25)<0.03&&abs(g-0.25)<0.03&&abs(b-0.25)<0.03')" = 1 ] &&
    e2e_more "$(e2e_fraction "$shot" 80x48+1200+670 'r>0.9&&g>0.9&&b>0.9')" 0.02
}

case_of() {
  local what=$1 expression=$2 length=$3 mark overlay width
  e2e_log "cached name: $what"
  sqlite3 -cmd '.timeout 5000' "$cache" "DELETE FROM csh_app_main;
    INSERT INTO csh_app_main VALUES ($expression, '$HOME/Applications/Calculator.app', 5, '2020/01/01 00:00:00', 'c')"
  [ "$(e2e_sql "$cache" "SELECT length(app_name) FROM csh_app_main")" = "$length" ] || e2e_fail "$what: not stored"
  rm -f "$HOME/markers/Calculator"
  e2e_show_launcher
  mark=$(e2e_event_mark)
  e2e_type 1
  e2e_key Return
  e2e_wait_file "$HOME/markers/Calculator"
  read -r overlay width < <(e2e_wait_overlay "$mark")
  [ "$width" = $((1280 - 65)) ] || e2e_fail "$what: the overlay is $width wide"
  e2e_wait_until "$what: the overlay shows up to the screen's edge" overlay_reaches_the_edge
  e2e_wait_gone "$mark" "$overlay"
  e2e_wait_map_state "$E2E_LAUNCHER" IsUnMapped
  [ "$(e2e_sql "$cache" "SELECT app_runtimes FROM csh_app_main")" = 6 ] ||
    e2e_fail "$what: the launch was not counted: $(e2e_sql "$cache" "SELECT app_runtimes FROM csh_app_main")"
  e2e_alive
}

case_of "255 letters" "$(name 255 "'W'")" 255
case_of "3,000 letters with accents" "$(name 1000 "'e' || char(769, 770)")" 3000
case_of "a million letters" "$(name 1000000 "'x'")" 1000000
