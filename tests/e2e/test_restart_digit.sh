#!/usr/bin/env bash
# Launches are remembered across runs: after a restart the most-used list
# ranks them (equal counts: the later launch first), "1" and Return starts the
# top row, and a digit beyond the list does nothing at all.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
make_bundle "$HOME/Applications/Calculator.app"
make_bundle "$HOME/Applications/Mail.app"

e2e_start_program "$program"
e2e_launch calc Calculator
e2e_launch mail Mail
e2e_show_launcher
e2e_key ctrl+q
e2e_wait_exit

e2e_start_program "$program"
e2e_show_launcher
top_list() {
  e2e_window_picture "$E2E_LAUNCHER" "$E2E_TMP/launcher.png"
  [ "$(e2e_read_text "$E2E_TMP/launcher.png" 242x183+196+50)" = "$1" ]
}
e2e_wait_until "the most-used list ranks Mail over Calculator" top_list "1 Mail 2 Calculator"

# A row that is not there: nothing happens. Escape comes after it in the same
# stream of input, so once the window hides the digit has been dealt with.
mark=$(e2e_event_mark)
e2e_type 3
e2e_key Return Escape
e2e_wait_map_state "$E2E_LAUNCHER" IsUnMapped
! grep -qE '^CreateNotify .* 65,650 ' <<<"$(e2e_window_events "$mark")" || e2e_fail "\"3\" showed an overlay"

e2e_launch 1 Mail
cache=$(e2e_cache_file)
[ "$(e2e_sql "$cache" "SELECT app_name, app_runtimes, app_inputstring FROM csh_app_main ORDER BY app_name")" = \
  $'Calculator|1|calc\nMail|2|mail' ] || e2e_fail "cache after \"1\": $(e2e_sql "$cache" 'SELECT * FROM csh_app_main')"
e2e_alive
