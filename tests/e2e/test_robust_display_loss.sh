#!/usr/bin/env bash
# The X server going away (killed, as in a crash) in each state a user can
# leave the program in: hidden, the launcher window shown with text typed, the
# matches panel shown, the launch overlay up, the About window open, a notice
# up. Each time the program ends by itself, with a status below 128 (no
# signal: no crash) and no fault found by a sanitizer build, and its cache is
# whole: the integrity check passes, no journal is left behind, and a launch
# made before is counted.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
make_bundle "$HOME/Applications/Calculator.app"
make_bundle "$HOME/Applications/Calendar.app"

state_hidden() { :; }
state_launcher() {
  e2e_show_launcher
  e2e_type calc
}
state_matches() {
  e2e_show_launcher
  e2e_type cal
  e2e_key Return
  e2e_wait_until "the matches panel shows" e2e_shows_text "$E2E_LAUNCHER" 155x131+18+117 "Calculator Calendar"
}
state_overlay() {
  local mark
  e2e_show_launcher
  mark=$(e2e_event_mark)
  e2e_type calc
  e2e_key Return
  e2e_wait_overlay "$mark" >/dev/null
}
state_about() { e2e_open_about >/dev/null; }
state_notice() {
  local mark
  e2e_show_launcher
  mark=$(e2e_event_mark)
  e2e_type "g news"
  e2e_key Return
  e2e_program_window "$mark" >/dev/null
}

first=1
for state in hidden launcher matches overlay about notice; do
  e2e_log "X server lost: $state"
  [ "$first" = 1 ] || e2e_start_xvfb
  first=0
  e2e_start_program "$program"
  "state_$state"
  e2e_lose_display
  e2e_wait_end
  [ "$E2E_STATUS" -lt 128 ] || e2e_fail "$state: the program ended with status $E2E_STATUS"
  e2e_sanitizer_clean || e2e_fail "$state: a sanitizer found a fault: $(tail -5 "$E2E_PROGRAM_LOG")"
  cache=$(e2e_cache_file)
  [ "$(e2e_sql "$cache" "PRAGMA integrity_check")" = ok ] || e2e_fail "$state: the cache is damaged"
  [ ! -e "$cache-journal" ] || e2e_fail "$state: a journal was left behind"
done
[ "$(e2e_sql "$cache" "SELECT app_name, app_runtimes FROM csh_app_main")" = "Calculator|1" ] ||
  e2e_fail "the launch before the loss: $(e2e_sql "$cache" "SELECT * FROM csh_app_main")"
