#!/usr/bin/env bash
# Alerts stand above the program's windows, which float above every other
# program's, and take the keyboard: a warning raised in the About window
# ("Preferences Not Saved ...", the settings file has become a folder) shows
# over the About window, and the web-search notice over the launcher window
# with the About window open beside it. Return closes each, and the keyboard
# goes back to the window that raised it. Keys that close the notice are not
# held after it.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
make_bundle "$HOME/Applications/Calculator.app"
settings="$XDG_CONFIG_HOME/Vantorek_Prefs.zq8"
e2e_start_program "$program"

# geometry <window id>: "x y width height" on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}

# overlaps <window id> <window id>
overlaps() {
  local ax ay aw ah bx by bw bh
  read -r ax ay aw ah < <(geometry "$1")
  read -r bx by bw bh < <(geometry "$2")
  [ "$ax" -lt $((bx + bw)) ] && [ "$bx" -lt $((ax + aw)) ] && [ "$ay" -lt $((by + bh)) ] && [ "$by" -lt $((ay + ah)) ]
}

# on_screen <window id> <text pattern>: where the window is, the screen reads
# so (nothing covers it).
on_screen() {
  local x y w h
  read -r x y w h < <(geometry "$1")
  e2e_screenshot "$E2E_TMP/screen.png"
  E2E_READ=$(e2e_read_text "$E2E_TMP/screen.png" "${w}x${h}+${x}+${y}")
  # shellcheck disable=SC2053 # a pattern on purpose
  [[ "$E2E_READ" == $2 ]]
}

# answered_over <since> <window id> <text pattern>: the alert raised after the
# mark opens over the window, shows on the screen reading so, has the
# keyboard, closes on Return and gives the keyboard back to the window.
answered_over() {
  local dialog
  dialog=$(e2e_program_window "$1")
  overlaps "$dialog" "$2" || e2e_fail "the alert opened away from window $2: $(geometry "$dialog")"
  e2e_wait_until "the alert shows above window $2" on_screen "$dialog" "$3"
  e2e_wait_focus "$dialog"
  e2e_key Return
  e2e_wait_gone "$1" "$dialog"
  e2e_wait_focus "$2"
}

# ---- A warning over the About window ----------------------------------------
about=$(e2e_open_about)
rm "$settings"
mkdir "$settings"
e2e_click "$about" 197 17  # the Preferences tab
mark=$(e2e_event_mark)
e2e_click "$about" 351 194  # save
answered_over "$mark" "$about" "WARNING: Preferences Not Saved ..."
[ "$(e2e_map_state "$about")" = IsViewable ] || e2e_fail "the About window closed although saving failed"

# ---- A notice over the launcher window --------------------------------------
e2e_click "$E2E_LAUNCHER" 200 22  # the search field
e2e_wait_focus "$E2E_LAUNCHER"
mark=$(e2e_event_mark)
e2e_type "g maps"
e2e_key Return
answered_over "$mark" "$E2E_LAUNCHER" "INFORMATION: Google ... Setup Browser Path in Prefs*Implemented Soon ..."
e2e_alive

# ---- Keys let go of as the notice closes ------------------------------------
# Closed with Return or Escape, the notice goes with the key still down, and
# the key's release goes to a window that has gone. The key is not held for
# that: typing a name without Return afterwards searches nothing and keeps
# the window, and Return then launches as ever. Closed by a click on its
# button too, the notice gives the keyboard back to the launcher window,
# also where the window manager hands it to another program first (xfwm4).

# click_ok <dialog id>: a click on the notice's one button, at its bottom
# right.
click_ok() {
  local width height
  read -r _ _ width height < <(geometry "$1")
  e2e_click "$1" $((width - 45)) $((height - 25))
}

for closer in Return Escape click; do
  [ "$(e2e_map_state "$E2E_LAUNCHER")" = IsViewable ] || e2e_show_launcher
  e2e_key ctrl+a
  e2e_type "g maps"
  mark=$(e2e_event_mark)
  e2e_key Return
  dialog=$(e2e_program_window "$mark")
  e2e_wait_focus "$dialog"
  if [ "$closer" = click ]; then click_ok "$dialog"; else e2e_key "$closer"; fi
  e2e_wait_gone "$mark" "$dialog"
  e2e_wait_focus "$E2E_LAUNCHER"
  mark=$(e2e_event_mark)
  e2e_key ctrl+a
  e2e_type calc
  e2e_round_trip
  [ ! -e "$HOME/markers/Calculator" ] || e2e_fail "typing after the notice closed with $closer launched: $(e2e_sql "$(e2e_cache_file)" "SELECT * FROM csh_app_main")"
  [ -z "$(e2e_other_windows "$mark")" ] || e2e_fail "typing after the notice closed with $closer showed the notice again"
  [ "$(e2e_map_state "$E2E_LAUNCHER")" = IsViewable ] || e2e_fail "typing after the notice closed with $closer hid the window"
  e2e_launch "" Calculator
  rm "$HOME/markers/Calculator"
done

# ---- An Escape still down as the next key comes ------------------------------
# The Escape that closes the notice and is still held when the next letter
# reaches the launcher window hides it, as any Escape held then does.
e2e_show_launcher
e2e_type "g maps"
mark=$(e2e_event_mark)
e2e_key Return
dialog=$(e2e_program_window "$mark")
e2e_wait_focus "$dialog"
xdotool keydown Escape || e2e_fail "xdotool keydown Escape"
e2e_wait_gone "$mark" "$dialog"
e2e_wait_focus "$E2E_LAUNCHER"
e2e_type c
xdotool keyup Escape || e2e_fail "xdotool keyup Escape"
e2e_wait_map_state "$E2E_LAUNCHER" IsUnMapped
e2e_alive
