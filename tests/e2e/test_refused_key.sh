#!/usr/bin/env bash
# Another program holds Super+Return: start-up says "Key Combination Not
# Registered ..." once, with the caution sign, and when the user dismisses it
# finishes starting and hides. The hot key stays the other program's; a
# later start of the program is the way in, also one made while the warning
# was up: it shows the launcher window once start-up is over, and is answered
# then.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
make_bundle "$HOME/Applications/Calculator.app"
e2e_hold_hot_key

e2e_run_program "$program"
dialog=$(e2e_program_window "$E2E_START_MARK")
e2e_window_picture "$dialog" "$E2E_TMP/dialog.png"
[ "$(e2e_read_text "$E2E_TMP/dialog.png")" = "WARNING: Key Combination Not Registered ..." ] ||
  e2e_fail "the dialog reads: $(e2e_read_text "$E2E_TMP/dialog.png")"
e2e_more "$(e2e_fraction "$E2E_TMP/dialog.png" 60x60+0+0 'r>0.8&&g>0.8&&b<0.3')" 0.05 ||
  e2e_fail "the dialog shows no caution sign"

e2e_spawn "$program"
later=$E2E_LAST_PID later_log=$E2E_LAST_LOG
e2e_wait_focus "$dialog"
e2e_key Return
e2e_wait_ready
status=0
wait "$later" || status=$?
[ "$status" = 0 ] || e2e_fail "the start made while the warning was up ended with status $status"
[ "$(cat "$later_log")" = "$E2E_HANDED_OVER" ] || e2e_fail "the start made while the warning was up said: $(cat "$later_log")"
# Hidden as start-up ended (a window manager may not have mapped it then at
# all), then shown.
e2e_wait_map_state "$E2E_LAUNCHER" IsViewable
e2e_wait_focus "$E2E_LAUNCHER"
[ "$(e2e_other_windows "$E2E_START_MARK" | wc -l)" = 1 ] || e2e_fail "more than one dialog showed"
e2e_launch calc Calculator

# Super+Return stays the other program's: once it has the press, the
# launcher window has not come up.
mark=$(e2e_event_mark)
e2e_key super+Return
e2e_wait_until "the other program gets the press" grep -qx pressed "$E2E_HOLDER_LOG"
! grep -q "^MapNotify $E2E_LAUNCHER\$" <<<"$(e2e_window_events "$mark")" || e2e_fail "Super+Return showed the launcher window"
e2e_alive
