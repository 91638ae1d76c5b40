#!/usr/bin/env bash
# The hot key never holds the desktop's keyboard. With the program stopped
# (a debugger, kill -STOP) or busy (the three seconds after a launch), the
# hot key and the keys typed after it reach the program that has the
# keyboard at once, as they would without us; the launcher comes up once
# the program runs again, and works as ever.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
make_bundle "$HOME/Applications/Calculator.app"
e2e_start_program "$program"

# A terminal, top left and clear of our windows, that writes each line typed
# into it to a file.
typed="$E2E_TMP/typed"
e2e_spawn xterm -title e2e-typist -geometry 30x4+10+10 -e sh -c "cat > $(e2e_sh_quote "$typed")"
typist=$(e2e_wait_window --name '^e2e-typist$')
typed_line() { grep -qx -- "$1" "$typed" 2>/dev/null; }

# ---- Stopped ----------------------------------------------------------------
e2e_focus "$typist"
kill -STOP "$E2E_PROGRAM_PID"
e2e_key super+Return
e2e_type "while stopped"
e2e_key Return
e2e_wait_until "the terminal has what was typed while the program was stopped" typed_line "while stopped"
kill -CONT "$E2E_PROGRAM_PID"
# The press it missed brings the launcher up, its field empty.
e2e_wait_map_state "$E2E_LAUNCHER" IsViewable
e2e_wait_focus "$E2E_LAUNCHER"
e2e_launch calc Calculator

# ---- Busy -------------------------------------------------------------------
e2e_show_launcher
mark=$(e2e_event_mark)
e2e_type calc
e2e_key Return
e2e_wait_file "$HOME/markers/Calculator"
read -r overlay _ < <(e2e_wait_overlay "$mark")
e2e_focus "$typist"
e2e_key super+Return
e2e_type busy
e2e_key Return
e2e_wait_until "the terminal has what was typed while the program was busy" typed_line busy
grep -qx "UnmapNotify $overlay" <<<"$(e2e_window_events "$mark")" &&
  e2e_fail "the terminal had the keys only once the program was done"
# The press waited for the program, and brings the launcher up now.
e2e_wait_gone "$mark" "$overlay"
e2e_wait_map_state "$E2E_LAUNCHER" IsViewable
e2e_wait_focus "$E2E_LAUNCHER"
e2e_alive
