#!/usr/bin/env bash
# The first start on a machine: no settings, no cache. Start-up writes the
# default settings and makes the cache with its two tables, shows the launcher
# window in the middle of the screen while it scans and hides it when it is
# done, with no dialog. Super+Return then brings the window up with an empty
# search field each time, Escape hides it, and Super+Space does nothing.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
make_bundle "$HOME/Applications/Calculator.app"

settings="$XDG_CONFIG_HOME/Vantorek_Prefs.zq8"
cache="$XDG_CONFIG_HOME/Vantorek_Cache.zq8"
if [ -e "$settings" ] || [ -e "$cache" ]; then e2e_fail "the world is not fresh"; fi

e2e_start_program "$program"

# Shown only while starting, and nothing else shown: no dialog.
[ -z "$(e2e_other_windows "$E2E_START_MARK")" ] ||
  e2e_fail "start-up mapped other windows: $(e2e_window_events "$E2E_START_MARK" | grep '^MapNotify ')"
[ "$(e2e_map_state "$E2E_LAUNCHER")" = IsUnMapped ] || e2e_fail "the launcher window is not hidden"
[ "$(e2e_launcher_place)" = 404,262 ] || e2e_fail "the launcher window is at $(e2e_launcher_place), not the middle"

printf '<pPosition>MIDDLE</pPosition>\n<pHotKeyChoice>0</pHotKeyChoice>\n' >"$E2E_TMP/expected-settings"
cmp -s "$settings" "$E2E_TMP/expected-settings" || e2e_fail "settings file holds: $(cat -A "$settings")"

expected_schema="index|app_name|CREATE INDEX app_name ON csh_app_main (app_name)
index|app_path|CREATE INDEX app_path ON csh_app_main (app_path)
table|csh_app_main|CREATE TABLE csh_app_main (app_name VARCHAR(100) NOT NULL PRIMARY KEY UNIQUE,app_path VARCHAR(1000),app_runtimes INTEGER,app_lastrun_dt VARCHAR(50),app_inputstring VARCHAR(50))
table|csh_win_main|CREATE TABLE csh_win_main (win_name VARCHAR(20) NOT NULL, win_height INTEGER NOT NULL, win_width INTEGER NOT NULL,win_left INTEGER NOT NULL, win_top INTEGER NOT NULL, win_transp INTEGER NOT NULL)
index|win_name|CREATE INDEX win_name ON csh_win_main (win_name)"
schema=$(e2e_sql "$cache" "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name")
[ "$schema" = "$expected_schema" ] || e2e_fail "cache schema: $schema"
[ "$(e2e_sql "$cache" 'SELECT (SELECT count(*) FROM csh_app_main) + (SELECT count(*) FROM csh_win_main)')" = 0 ] ||
  e2e_fail "the new cache holds rows"

# The search field, right of where the caret stands in an empty field.
field_has_text() {
  e2e_window_picture "$E2E_LAUNCHER" "$E2E_TMP/field.png"
  [ "$(e2e_fraction "$E2E_TMP/field.png" 330x13+64+16 'r<0.5')" != 0 ]
}
field_is_empty() { ! field_has_text; }

e2e_launcher_stays_hidden super+space
e2e_show_launcher
e2e_wait_until "the search field is empty" field_is_empty
e2e_type zzzzzz
e2e_wait_until "typing reaches the search field" field_has_text
e2e_key Escape
e2e_wait_map_state "$E2E_LAUNCHER" IsUnMapped
e2e_show_launcher
e2e_wait_until "the search field is emptied when the window shows again" field_is_empty
# Called back at once, before the window system has told the program that it
# lost the keyboard: still a fresh window.
e2e_type zzzzzz
e2e_wait_until "typing reaches the search field" field_has_text
mark=$(e2e_event_mark)
e2e_key Escape super+Return
e2e_wait_event "$mark" "^UnmapNotify $E2E_LAUNCHER\$" >/dev/null
e2e_wait_event "$mark" "^MapNotify $E2E_LAUNCHER\$" >/dev/null
e2e_wait_focus "$E2E_LAUNCHER"
e2e_wait_until "the search field is emptied when the window is called back at once" field_is_empty
# The hot key over the shown window leaves it shown.
mark=$(e2e_event_mark)
e2e_key super+Return
e2e_round_trip
! grep -q "^UnmapNotify $E2E_LAUNCHER\$" <<<"$(e2e_window_events "$mark")" || e2e_fail "the hot key hid the window"
[ "$(e2e_map_state "$E2E_LAUNCHER")" = IsViewable ] || e2e_fail "the hot key hid the window"

# A second start finds both files and leaves them as they are.
before=$(cksum <"$settings")
e2e_key ctrl+q
e2e_wait_exit
e2e_start_program "$program"
[ "$(cksum <"$settings")" = "$before" ] || e2e_fail "the second start rewrote the settings"
e2e_show_launcher
e2e_alive
