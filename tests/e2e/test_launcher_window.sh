#!/usr/bin/env bash
# The launcher window on a real X server: hidden after start-up, shown by the
# hot key in the middle of the screen, cut to its outline, listing the most
# launched applications from the cache, with the typing going to its search
# field, out of the task bar. $1 is the program.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

for name in Mail Safari Terminal; do make_bundle "$HOME/Applications/$name.app"; done

# A first run makes the cache; two launches are recorded in it before the second.
e2e_start_program "$program"
e2e_stop "$E2E_PROGRAM_PID"
cache=$(e2e_cache_file)
sqlite3 "$cache" "INSERT INTO csh_app_main VALUES ('Safari', '$HOME/Applications/Safari.app', 5, '2026/03/01 10:00:00', 'saf');
                  INSERT INTO csh_app_main VALUES ('Mail', '$HOME/Applications/Mail.app', 2, '2026/03/01 11:00:00', 'ma');"

e2e_start_program "$program"
e2e_show_launcher
[ "$(e2e_launcher_place)" = 404,262 ] || e2e_fail "window at $(e2e_launcher_place), not 404,262"
[ "$(xwininfo -id "$E2E_LAUNCHER" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')" = 473x276 ] ||
  e2e_fail "the window is not 473 by 276"

shot="$E2E_TMP/shown.png"
# How much ink a part of the window holds (0: plain white).
ink() { convert "$shot" -crop "$1" -colorspace Gray -format '%[fx:1-mean]' info:; }
has_ink() { e2e_more "$(ink "$1")" 0.01; }
# Top list rows are 20 pixels high from y 50 inside the window, x 196 on.
row() { printf '230x18+%d+%d' $((404 + 198)) $((262 + 51 + 20 * $1)); }
field="300x15+$((404 + 60))+$((262 + 15))"
# Cut to shape: the rounded corner shows the black screen behind, the panel
# inside does not; the two records fill two rows.
drawn() {
  e2e_screenshot "$shot"
  [ "$(e2e_pixel "$shot" 404 262)" = 0,0,0 ] && [ "$(e2e_pixel "$shot" 416 400)" != 0,0,0 ] &&
    has_ink "$(row 0)" && has_ink "$(row 1)"
}
e2e_wait_until "the window is drawn, cut to shape, with the two recorded launches" drawn
! has_ink "$(row 2)" || e2e_fail "a third top row shows for two records"
! has_ink "$field" || e2e_fail "the search field is not empty"

e2e_type "Saf"
typed() { e2e_screenshot "$shot" && has_ink "$field"; }
e2e_wait_until "typing reaches the search field" typed

# Out of the task bar and the pager, also when shown again (a window manager
# drops the window's states when it is hidden), under the program's name and
# class.
window_states() { xprop -id "$E2E_LAUNCHER" _NET_WM_STATE; }
for showing in first second; do
  [[ "$(window_states)" == *_NET_WM_STATE_SKIP_TASKBAR* && "$(window_states)" == *_NET_WM_STATE_SKIP_PAGER* ]] ||
    e2e_fail "$showing showing: $(window_states)"
  e2e_key Escape
  e2e_wait_map_state "$E2E_LAUNCHER" IsUnMapped
  e2e_show_launcher
done
[ "$(xprop -id "$E2E_LAUNCHER" WM_NAME WM_CLASS)" = 'WM_NAME(STRING) = "vantorek"
WM_CLASS(STRING) = "vantorek", "vantorek"' ] || e2e_fail "the launcher window is known as $(xprop -id "$E2E_LAUNCHER" WM_NAME WM_CLASS)"
