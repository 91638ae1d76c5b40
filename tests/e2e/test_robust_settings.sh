#!/usr/bin/env bash
# Settings files the program did not write. Random bytes hold neither tag:
# both values read as empty, so the launcher window opens at the top of the
# screen and Super+Return calls it, and the file is left alone. A folder or a
# named pipe where the file should be can be neither read nor replaced, and
# a settings folder under a plain file cannot be made: start-up says
# "Unhandled Exception ... [001]" once and stops short of the hot key and the
# launcher window; with no window on screen the program ends when the user
# dismisses the warning, with status 1. Never a hang.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
make_bundle "$HOME/Applications/Calculator.app"
settings="$XDG_CONFIG_HOME/Vantorek_Prefs.zq8"

fresh() { rm -rf "$XDG_CONFIG_HOME" && mkdir -p "$XDG_CONFIG_HOME"; }

e2e_log "settings: random bytes"
fresh
e2e_random_bytes 4096 11 >"$settings"
before=$(cksum <"$settings")
e2e_start_program "$program"
[ -z "$(e2e_other_windows "$E2E_START_MARK")" ] || e2e_fail "random settings: a dialog showed"
[ "$(e2e_launcher_place)" = 404,20 ] || e2e_fail "random settings: the launcher window is at $(e2e_launcher_place), not the top"
e2e_show_launcher
[ "$(cksum <"$settings")" = "$before" ] || e2e_fail "random settings: the file was rewritten"
e2e_stop "$E2E_PROGRAM_PID"

for kind in folder pipe "settings folder"; do
  e2e_log "settings: a $kind"
  fresh
  case $kind in
    folder) mkdir "$settings" ;;
    pipe) mkfifo "$settings" ;;
    *) rm -rf "$XDG_CONFIG_HOME" && touch "$XDG_CONFIG_HOME" ;;
  esac
  e2e_run_program "$program"
  text=$(e2e_answer_dialog "$E2E_START_MARK")
  [ "$text" = "WARNING: Unhandled Exception ... [001]" ] || e2e_fail "$kind: the warning reads: $text"
  [ "$kind" = "settings folder" ] || [ -f "$XDG_CONFIG_HOME/Vantorek_Cache.zq8" ] || e2e_fail "$kind: no cache file"
  e2e_wait_end
  [ "$E2E_STATUS" = 1 ] || e2e_fail "$kind: the program ended with status $E2E_STATUS, not 1"
  e2e_sanitizer_clean || e2e_fail "$kind: a sanitizer found a fault: $(tail -5 "$E2E_PROGRAM_LOG")"
  [ -z "$(e2e_window_events "$E2E_START_MARK" | grep -E '^(Create|Configure)Notify .* 473x276$' || true)" ] ||
    e2e_fail "$kind: a launcher window was made"
  [ "$(e2e_other_windows "$E2E_START_MARK" | wc -l)" = 1 ] || e2e_fail "$kind: more than one dialog"
done
