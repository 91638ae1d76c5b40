#!/usr/bin/env bash
# The Preferences tab names the keys of a PC keyboard. "Bottom" and "Super +
# Space", then the save button, write the settings file and close the About
# window, with one click on the button even when another window was active
# (the click activates the About window and saves). Nothing changes in the running program; at the next start the
# launcher window opens at the bottom of the screen (top = 800 - 300) and
# answers Super+Space, not Super+Return.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
make_bundle "$HOME/Applications/Calculator.app"
settings="$XDG_CONFIG_HOME/Vantorek_Prefs.zq8"
e2e_start_program "$program"

about=$(e2e_open_about)
e2e_click "$about" 197 17   # the Preferences tab
e2e_wait_until "the launch keys read Super + Return and Super + Space" \
  e2e_shows_text "$about" 322x20+50+131 "Super + Return Super + Space"
e2e_click "$about" 296 77   # Bottom
e2e_click "$about" 214 141  # Super + Space
e2e_click "$E2E_LAUNCHER" 200 22  # the search field: the launcher window is the active one
e2e_wait_focus "$E2E_LAUNCHER"
mark=$(e2e_event_mark)
e2e_click "$about" 351 194  # save
e2e_wait_gone "$mark" "$about"
printf '<pPosition>BOTTOM</pPosition>\n<pHotKeyChoice>1</pHotKeyChoice>\n' >"$E2E_TMP/expected-settings"
cmp -s "$settings" "$E2E_TMP/expected-settings" || e2e_fail "saved settings: $(cat -A "$settings")"

# Not before the next start. The keyboard is back with the launcher window
# once the About window has gone, on a bare X server too: Escape hides it.
e2e_wait_focus "$E2E_LAUNCHER"
e2e_key Escape
e2e_wait_map_state "$E2E_LAUNCHER" IsUnMapped
e2e_launcher_stays_hidden super+space
e2e_show_launcher super+Return
[ "$(e2e_launcher_place)" = 404,262 ] || e2e_fail "the running launcher window moved to $(e2e_launcher_place)"
e2e_key ctrl+q
e2e_wait_exit

e2e_start_program "$program"
[ "$(e2e_launcher_place)" = 404,500 ] || e2e_fail "after the restart the launcher window is at $(e2e_launcher_place)"
e2e_launcher_stays_hidden super+Return

e2e_show_launcher super+space
e2e_alive
