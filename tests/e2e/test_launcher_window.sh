#!/usr/bin/env bash
# The launcher window on a real X server: hidden after start-up, shown by the
# hot key in the middle of the screen, cut to its outline, listing the most
# launched applications from the cache, with the typing going to its search
# field. $1 is the program.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

for name in Mail Safari Terminal; do make_bundle "$HOME/Applications/$name.app"; done

# A first run makes the cache; two launches are recorded in it before the second.
e2e_spawn "$program"
first=$E2E_LAST_PID
e2e_wait_file "$XDG_CONFIG_HOME/Vantorek_Cache.zq8"
sleep 1
e2e_stop "$first"
cache=$(e2e_cache_file)
sqlite3 "$cache" "INSERT INTO csh_app_main VALUES ('Safari', '$HOME/Applications/Safari.app', 5, '2026/03/01 10:00:00', 'saf');
                  INSERT INTO csh_app_main VALUES ('Mail', '$HOME/Applications/Mail.app', 2, '2026/03/01 11:00:00', 'ma');"

e2e_spawn "$program"
sleep 1.5
[ -z "$(xdotool search --onlyvisible --class vantorek 2>/dev/null)" ] || e2e_fail "the window shows before the hot key"

e2e_key super+Return
window=$(e2e_wait_window --class vantorek)
geometry=$(xwininfo -id "$window")
left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$geometry")
top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$geometry")
[ "$left,$top" = 404,262 ] || e2e_fail "window at $left,$top, not 404,262"
grep -q 'Width: 473' <<<"$geometry" || e2e_fail "window is not 473 wide"
grep -q 'Height: 276' <<<"$geometry" || e2e_fail "window is not 276 high"
sleep 0.5

shot="$E2E_TMP/shown.png"
e2e_screenshot "$shot"
# Cut to shape: the rounded corner shows the black screen behind, the panel
# inside does not.
[ "$(e2e_pixel "$shot" "$left" "$top")" = 0,0,0 ] || e2e_fail "the window's corner is not cut away"
[ "$(e2e_pixel "$shot" $((left + 12)) $((top + 138)))" != 0,0,0 ] || e2e_fail "the window's panel does not show"

# How much ink a part of the window holds (0: plain white).
ink() { convert "$1" -crop "$2" -colorspace Gray -format '%[fx:1-mean]' info:; }
has_ink() { awk -v v="$1" 'BEGIN { exit !(v > 0.01) }'; }
# Top list rows are 20 pixels high from y 50 inside the window, x 196 on.
row() { printf '230x18+%d+%d' $((left + 198)) $((top + 51 + 20 * $1)); }
has_ink "$(ink "$shot" "$(row 0)")" || e2e_fail "the first top row is empty"
has_ink "$(ink "$shot" "$(row 1)")" || e2e_fail "the second top row is empty"
! has_ink "$(ink "$shot" "$(row 2)")" || e2e_fail "a third top row shows for two records"

field="300x15+$((left + 60))+$((top + 15))"
! has_ink "$(ink "$shot" "$field")" || e2e_fail "the search field is not empty"
e2e_type "Saf"
sleep 0.3
e2e_screenshot "$shot"
has_ink "$(ink "$shot" "$field")" || e2e_fail "typing does not reach the search field"
