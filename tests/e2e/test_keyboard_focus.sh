#!/usr/bin/env bash
# The keyboard stays with the program the user types into, or comes back to
# it, under every window manager and none:
# - start-up shows the launcher while it scans and hides it, and the
#   program that had the keyboard keeps it, start after start;
# - a quick typist rolls from the hot key's Return into the first letter:
#   the keys pressed while the hot key is still held, before the launcher
#   has the keyboard, reach its field first, and no other program;
# - after a launch and after Escape, the keyboard is back with the program
#   that had it before the hot key.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
make_bundle "$HOME/Applications/Calculator.app"

# A terminal, top left and clear of our windows, that writes each line typed
# into it to a file.
typed="$E2E_TMP/typed"
e2e_spawn xterm -title e2e-typist -geometry 30x4+10+10 -e sh -c "cat > $(e2e_sh_quote "$typed")"
typist=$(e2e_wait_window --name '^e2e-typist$')
typed_line() { grep -qx -- "$1" "$typed" 2>/dev/null; }
# types_into_typist <line>: the line typed reaches the terminal.
types_into_typist() {
  e2e_type "$1"
  e2e_key Return
  e2e_wait_until "the terminal has \"$1\"" typed_line "$1"
}

# ---- Start-up ---------------------------------------------------------------
# A fault that takes one start in five lets twenty pass about once in a hundred.
e2e_log "twenty starts"
for start in $(seq 20); do
  e2e_focus "$typist"
  e2e_start_program "$program"
  # A window manager that maps the window late, and the program withdrawing
  # it again, are both done.
  e2e_round_trip
  e2e_round_trip
  [ "$(e2e_map_state "$E2E_LAUNCHER")" = IsUnMapped ] ||
    e2e_fail "start $start: the launcher window stays $(e2e_map_state "$E2E_LAUNCHER") after start-up"
  e2e_has_focus "$typist" || e2e_fail "start $start: the keyboard went from the terminal to $(xdotool getwindowfocus)"
  types_into_typist "start $start"
  e2e_stop "$E2E_PROGRAM_PID"
done

# ---- Rolling from the hot key into the first letter ------------------------
# The letter goes down before the hot key's Return comes up, and before the
# launcher has the keyboard: made sure of by stopping the program for the
# roll (an idle one takes the keyboard within milliseconds). The rest of the
# name is typed once the launcher has the keyboard.
e2e_log "rolling from the hot key into the first letter"
e2e_start_program "$program"
e2e_focus "$typist"
kill -STOP "$E2E_PROGRAM_PID"
xdotool keydown super keydown Return keyup super keydown c sleep 0.03 keyup Return keyup c ||
  e2e_fail "xdotool could not type the roll"
kill -CONT "$E2E_PROGRAM_PID"
e2e_wait_focus "$E2E_LAUNCHER"
e2e_launch alculator Calculator
typed_text=$(e2e_sql "$(e2e_cache_file)" "SELECT app_inputstring FROM csh_app_main")
[ "$typed_text" = calculator ] || e2e_fail "the launcher's field had \"$typed_text\" when Return was pressed"

# ---- The keyboard back ------------------------------------------------------
e2e_log "the keyboard back after a launch and after Escape"
e2e_wait_focus "$typist"
types_into_typist "after the launch"
e2e_show_launcher
e2e_key Escape
e2e_wait_map_state "$E2E_LAUNCHER" IsUnMapped
e2e_wait_focus "$typist"
types_into_typist "after Escape"
# Nothing of the roll reached the terminal.
[ "$(tail -n 3 "$typed")" = "start 20"$'\n'"after the launch"$'\n'"after Escape" ] ||
  e2e_fail "the terminal had: $(tail -n 3 "$typed")"
e2e_alive
