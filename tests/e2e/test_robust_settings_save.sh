#!/usr/bin/env bash
# Saves of the preferences that fail on the way. The program runs under
# strace, which makes the system calls on the settings file, and on the new
# text the program writes for it beside it, fail or kill the program:
# - writes, the sync or the rename failing (EIO): the About window says
#   "Preferences Not Saved ..." and stays open, and the file holds what it
#   held before, byte for byte, with nothing left beside it;
# - the program killed (SIGKILL) as it writes, syncs or renames: the file
#   holds what it held before, never an empty or half text, and the next
#   start reads it; the new text the killed save left beside the file is
#   gone after the next save.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_require strace
make_bundle "$HOME/Applications/Calculator.app"
settings="$XDG_CONFIG_HOME/Vantorek_Prefs.zq8"
old=$'<pPosition>TOP</pPosition>\n<pHotKeyChoice>0</pHotKeyChoice>'

# run_faulty <injection>: the program, traced as the process it is (-D keeps
# its process id, after which its new text for the file is named).
run_faulty() {
  e2e_run_program sh -c 'exec strace -D -f -o /dev/null -P "$1" -P "$(dirname "$1")/.$(basename "$1").$$.0" \
    -e inject="$2" "$3"' sh "$settings" "$1" "$program"
  e2e_wait_ready 30
}

# save_bottom: "Bottom" chosen on the Preferences tab of a new About window,
# then the save button; prints the window's id and the event mark before the
# save.
save_bottom() {
  local about mark
  about=$(e2e_open_about)
  e2e_click "$about" 197 17  # the Preferences tab
  e2e_click "$about" 296 77  # Bottom
  mark=$(e2e_event_mark)
  e2e_click "$about" 351 194  # save
  printf '%s %s\n' "$about" "$mark"
}

fresh() {
  rm -rf "$XDG_CONFIG_HOME" && mkdir -p "$XDG_CONFIG_HOME"
  printf '%s\n' "$old" >"$settings"
}

nothing_beside() {
  [ -z "$(find "$XDG_CONFIG_HOME" -name '.Vantorek_Prefs.zq8.*')" ] || e2e_fail "$1: a new text was left beside the file"
}

for calls in write fsync rename,renameat,renameat2 write,rename,renameat,renameat2; do
  e2e_log "save with failing $calls"
  fresh
  run_faulty "$calls:error=EIO"
  read -r about mark < <(save_bottom)
  text=$(e2e_answer_dialog "$mark")
  [ "$text" = "WARNING: Preferences Not Saved ..." ] || e2e_fail "$calls: the warning reads: $text"
  [ "$(e2e_map_state "$about")" = IsViewable ] || e2e_fail "$calls: the About window closed"
  [ "$(cat "$settings")" = "$old" ] || e2e_fail "$calls: the file holds: $(cat -A "$settings")"
  nothing_beside "$calls"
  e2e_alive
  e2e_stop "$E2E_PROGRAM_PID"
done

for calls in write fsync rename,renameat,renameat2; do
  e2e_log "save killed at $calls"
  fresh
  run_faulty "$calls:signal=SIGKILL"
  save_bottom >/dev/null
  e2e_wait_end
  [ "$E2E_STATUS" = 137 ] || e2e_fail "$calls: the program ended with status $E2E_STATUS, not killed"
  [ "$(cat "$settings")" = "$old" ] || e2e_fail "$calls: the file holds: $(cat -A "$settings")"
  e2e_start_program "$program"
  [ "$(e2e_launcher_place)" = 404,20 ] || e2e_fail "$calls: the next start opens at $(e2e_launcher_place), not the top"
  save_bottom >/dev/null
  e2e_wait_until "$calls: the next save is made" grep -q '^<pPosition>BOTTOM</pPosition>$' "$settings"
  nothing_beside "$calls, then saved again"
  e2e_stop "$E2E_PROGRAM_PID"
done
