#!/usr/bin/env bash
# Typing part of a name and Return right after the hot key, as a quick typist
# does, with no wait for the window: every key reaches the search field, even
# when another program had the keyboard and a window manager hands it over.
# A single match is started at once, the overlay names it for a while near
# the bottom left of the screen, the launcher window hides, and the cache
# counts the launch (name, path, count, date and time, the text typed).
# Several matches are listed, the down arrow goes into the list and Return
# starts the first; no match says so in the overlay and keeps the window and
# the text; Escape hides the window and the keyboard goes back where it was.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
apps="$HOME/Applications"
for name in Calculator "Text Editor" "Text Mate"; do make_bundle "$apps/$name.app"; done
e2e_paint_root '#808080'
e2e_start_program "$program"
cache=$(e2e_cache_file)
now() { date '+%Y/%m/%d %H:%M:%S'; }

# ---- One match --------------------------------------------------------------
mark=$(e2e_event_mark)
before=$(now)
e2e_key super+Return
e2e_type lcul
e2e_key Return
e2e_wait_file "$HOME/markers/Calculator"
read -r overlay width < <(e2e_wait_overlay "$mark")
[ "$width" = $(( 14 * 27 + 20 )) ] || e2e_fail "the overlay for \"Calculator ...\" is $width wide"
e2e_wait_until "the overlay shows over the screen" e2e_overlay_drawn "$width"
e2e_wait_gone "$mark" "$overlay"
after=$(now)
# The launcher window hid before the overlay went.
e2e_window_events "$mark" | awk -v launcher="UnmapNotify $E2E_LAUNCHER" -v overlay="UnmapNotify $overlay" '
  $0 == overlay { exit } $0 == launcher { hidden = 1 } END { exit !hidden }' ||
  e2e_fail "the launcher window still showed when the overlay went"

IFS='|' read -r name path count lastrun typed < <(e2e_sql "$cache" \
  "SELECT app_name, app_path, app_runtimes, app_lastrun_dt, app_inputstring FROM csh_app_main")
[ "$name|$path|$count|$typed" = "Calculator|$apps/Calculator.app|1|lcul" ] ||
  e2e_fail "recorded: $name|$path|$count|$lastrun|$typed"
[[ "$lastrun" =~ ^[0-9]{4}/[0-9]{2}/[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || e2e_fail "last run \"$lastrun\""
[[ ! "$lastrun" < "$before" && ! "$lastrun" > "$after" ]] || e2e_fail "last run $lastrun is not between $before and $after"

# The same application again: counted, its first typed text kept.
e2e_launch calc Calculator
[ "$(e2e_sql "$cache" "SELECT app_runtimes, app_inputstring FROM csh_app_main")" = "2|lcul" ] ||
  e2e_fail "second launch recorded as $(e2e_sql "$cache" "SELECT * FROM csh_app_main")"

# ---- Several matches --------------------------------------------------------
e2e_show_launcher
e2e_type text
e2e_key Return
matches() {
  e2e_window_picture "$E2E_LAUNCHER" "$E2E_TMP/launcher.png"
  [ "$(e2e_read_text "$E2E_TMP/launcher.png" 155x131+18+117)" = "Text Editor Text Mate" ]
}
e2e_wait_until "the matches list shows both" matches
[ "$(e2e_map_state "$E2E_LAUNCHER")" = IsViewable ] || e2e_fail "several matches hid the window"
if [ -e "$HOME/markers/Text Editor" ] || [ -e "$HOME/markers/Text Mate" ]; then e2e_fail "several matches started one"; fi
mark=$(e2e_event_mark)
e2e_key Down Return
e2e_wait_file "$HOME/markers/Text Editor"
read -r overlay width < <(e2e_wait_overlay "$mark")
e2e_wait_map_state "$E2E_LAUNCHER" IsUnMapped
e2e_wait_gone "$mark" "$overlay"
[ ! -e "$HOME/markers/Text Mate" ] || e2e_fail "Text Mate was started too"
[ "$(e2e_sql "$cache" "SELECT app_runtimes, app_inputstring FROM csh_app_main WHERE app_name = 'Text Editor'")" = "1|text" ] ||
  e2e_fail "the list pick recorded $(e2e_sql "$cache" "SELECT * FROM csh_app_main")"

# ---- No match ---------------------------------------------------------------
rows=$(e2e_sql "$cache" "SELECT * FROM csh_app_main")
e2e_show_launcher
mark=$(e2e_event_mark)
e2e_type qqq
e2e_key Return
read -r overlay width < <(e2e_wait_overlay "$mark")
[ "$width" = $(( 18 * 27 + 20 )) ] || e2e_fail "the overlay for \"No Match Found ...\" is $width wide"
e2e_wait_until "the notice shows over the screen" e2e_overlay_drawn "$width"
e2e_wait_gone "$mark" "$overlay"
[ "$(e2e_map_state "$E2E_LAUNCHER")" = IsViewable ] || e2e_fail "no match hid the window"
e2e_window_picture "$E2E_LAUNCHER" "$E2E_TMP/launcher.png"
e2e_more "$(e2e_fraction "$E2E_TMP/launcher.png" 330x13+64+16 'r<0.5')" 0 || e2e_fail "no match emptied the search field"
[ "$(e2e_sql "$cache" "SELECT * FROM csh_app_main")" = "$rows" ] || e2e_fail "no match changed the cache"

# ---- Escape -----------------------------------------------------------------
e2e_key Escape
e2e_wait_map_state "$E2E_LAUNCHER" IsUnMapped
# The keyboard goes back to the program that had it before the hot key.
[ -z "$E2E_XTERM" ] || e2e_wait_focus "$E2E_XTERM"
e2e_alive
