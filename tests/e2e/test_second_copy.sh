#!/usr/bin/env bash
# A second copy started while the first holds Super+Return cannot have the
# hot key: it says so once in a warning, and when the user dismisses it, it
# finishes starting and stays hidden. The first copy keeps its hot key and
# launches as before.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
make_bundle "$HOME/Applications/Calculator.app"
e2e_start_program "$program"
first_pid=$E2E_PROGRAM_PID first_launcher=$E2E_LAUNCHER

e2e_run_program "$program"
dialog=$(e2e_program_window "$E2E_START_MARK")
e2e_window_picture "$dialog" "$E2E_TMP/dialog.png"
[ "$(e2e_read_text "$E2E_TMP/dialog.png")" = "WARNING: Key Combination Not Registered ..." ] ||
  e2e_fail "the second copy's dialog reads: $(e2e_read_text "$E2E_TMP/dialog.png")"
# The caution sign beside the text.
e2e_more "$(e2e_fraction "$E2E_TMP/dialog.png" 60x60+0+0 'r>0.8&&g>0.8&&b<0.3')" 0.05 ||
  e2e_fail "the dialog shows no caution sign"
e2e_wait_focus "$dialog"
e2e_key Return
e2e_wait_ready
[ "$(e2e_other_windows "$E2E_START_MARK" | wc -l)" = 1 ] ||
  e2e_fail "the second copy showed more than one dialog"

second_pid=$E2E_PROGRAM_PID second_launcher=$E2E_LAUNCHER
E2E_PROGRAM_PID=$first_pid E2E_LAUNCHER=$first_launcher
e2e_launch calc Calculator
[ "$(e2e_map_state "$second_launcher")" = IsUnMapped ] || e2e_fail "the hot key showed the second copy"
kill -0 "$second_pid" || e2e_fail "the second copy ended"
e2e_alive
