#!/usr/bin/env bash
# A shown window that the window manager withdraws (unmapped, WM_STATE
# WithdrawnState) while the program still holds it for shown is shown
# again, with the keyboard, and hides on Escape as before. A window manager
# does so when it handles a hiding late, after the window was shown again;
# another client plays that part here (tests/tools/withdraw_window), on a
# bare X server and under openbox alike.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
[ -x "${E2E_WITHDRAW:-}" ] || e2e_fail "E2E_WITHDRAW names no withdraw_window tool (ctest sets it)"
make_bundle "$HOME/Applications/Calculator.app"

e2e_start_program "$program"
for turn in first second; do
  e2e_log "$turn withdrawal"
  e2e_show_launcher
  "$E2E_WITHDRAW" "$E2E_LAUNCHER" || e2e_fail "the launcher window could not be withdrawn"
  e2e_wait_map_state "$E2E_LAUNCHER" IsViewable
  e2e_wait_focus "$E2E_LAUNCHER"
  e2e_key Escape
  e2e_wait_map_state "$E2E_LAUNCHER" IsUnMapped
done
e2e_launch calc Calculator
e2e_alive
