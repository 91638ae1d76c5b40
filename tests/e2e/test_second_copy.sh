#!/usr/bin/env bash
# One running copy per settings folder. A second start while the program runs
# hands over, says so and ends with status 0, also through `make run`'s
# script, and whatever the spelling of the settings folder's path and the
# environment of the start (without a session's runtime folder, as from ssh
# or cron); the running copy shows its launcher window as the hot key does,
# with no dialog, and launches through it. After the running copy was killed
# (its socket left behind), the next start becomes the running copy. While
# the running copy is stopped, many starts at once each end within 5 s with
# status 1, naming it; once it goes on it stays up and answers the next
# start. Of two starts at the same moment exactly one runs, and the other's
# start shows its launcher window.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
make_bundle "$HOME/Applications/Calculator.app"

# The launcher window was shown by a later start: it has the keyboard and
# nothing else came up.
shown_by_later_start() {
  e2e_wait_map_state "$E2E_LAUNCHER" IsViewable
  e2e_wait_focus "$E2E_LAUNCHER"
  [ -z "$(e2e_other_windows "$1" | grep -vx "$E2E_LAUNCHER" || true)" ] || e2e_fail "a later start brought up another window"
}

e2e_start_program "$program"
mark=$(e2e_event_mark)
e2e_start_again "$program"
shown_by_later_start "$mark"
e2e_launch calc Calculator
e2e_alive

e2e_log "make run's script beside the running copy"
mark=$(e2e_event_mark)
said=$(timeout "$E2E_TIMEOUT" "$(dirname "$0")/../../scripts/run-launcher" "$program" 2>&1) ||
  e2e_fail "make run's script ended with status $?: $said"
[ "$said" = "$E2E_HANDED_OVER" ] || e2e_fail "make run's script said: $said"
shown_by_later_start "$mark"
e2e_key Escape
e2e_wait_map_state "$E2E_LAUNCHER" IsUnMapped

e2e_log "later starts of other spellings and environments"
ln -s "$XDG_CONFIG_HOME" "$E2E_TMP/settings-link"
mkdir -m 700 "$E2E_TMP/elsewhere"
for environment in "-u XDG_CONFIG_HOME HOME=$HOME/" "XDG_CONFIG_HOME=$HOME/./.config" \
  "XDG_CONFIG_HOME=$E2E_TMP/settings-link" "-u XDG_RUNTIME_DIR" \
  "XDG_RUNTIME_DIR=$E2E_TMP/elsewhere TMPDIR=$E2E_TMP/elsewhere"; do
  e2e_log "env $environment"
  mark=$(e2e_event_mark)
  # shellcheck disable=SC2086 # the words of the environment
  e2e_start_again env $environment "$program"
  shown_by_later_start "$mark"
  e2e_key Escape
  e2e_wait_map_state "$E2E_LAUNCHER" IsUnMapped
done
e2e_alive

e2e_log "after the running copy was killed"
kill -KILL "$E2E_PROGRAM_PID"
wait "$E2E_PROGRAM_PID" 2>/dev/null || true
# The copies meet in the runtime folder the system gives the user, or else
# in the settings folder.
meeting=/run/user/$(id -u)
[ -e "$meeting" ] || meeting=$XDG_CONFIG_HOME
[ -S "$meeting/$(e2e_meeting_name "$XDG_CONFIG_HOME").socket" ] || e2e_fail "the killed copy left no socket behind"
e2e_start_program "$program"
mark=$(e2e_event_mark)
e2e_start_again "$program"
shown_by_later_start "$mark"
e2e_launch calc Calculator

e2e_log "while the running copy is stopped"
kill -STOP "$E2E_PROGRAM_PID"
starts=()
for _ in $(seq 25); do
  e2e_spawn bash -c 'began=${EPOCHREALTIME/./}; status=0; "$0" || status=$?
    echo "status $status after $(((${EPOCHREALTIME/./} - began) / 1000)) ms"' "$program"
  starts+=("$E2E_LAST_PID $E2E_LAST_LOG")
done
starts_ended() {
  local start
  for start in "${starts[@]}"; do ! kill -0 "${start%% *}" 2>/dev/null || return 1; done
}
e2e_wait_until "every start to the stopped copy ends" starts_ended
slowest=0
for start in "${starts[@]}"; do
  log=${start#* }
  [ "$(head -1 "$log")" = "vantorek: the running copy (process $E2E_PROGRAM_PID) does not answer" ] ||
    e2e_fail "a start to the stopped copy said: $(cat "$log")"
  read -r _ status _ took _ < <(tail -1 "$log")
  [ "$status" = 1 ] || e2e_fail "a start to the stopped copy ended with status $status"
  [ "$took" -gt "$slowest" ] && slowest=$took
done
e2e_log "the slowest start to the stopped copy ended after $slowest ms"
# The start's own waits end at 5 s; the rest is starting and ending a
# process, many at once, on a machine that runs other tests too.
[ "$slowest" -le 6000 ] || e2e_fail "a start to the stopped copy took $slowest ms"
kill -CONT "$E2E_PROGRAM_PID"
e2e_round_trip
e2e_alive
mark=$(e2e_event_mark)
e2e_start_again "$program"
shown_by_later_start "$mark"

e2e_log "two starts at the same moment"
e2e_stop "$E2E_PROGRAM_PID"
mark=$(e2e_event_mark)
e2e_spawn "$program"
first=$E2E_LAST_PID first_log=$E2E_LAST_LOG
e2e_spawn "$program"
second=$E2E_LAST_PID second_log=$E2E_LAST_LOG
one_ended() { ! kill -0 "$first" 2>/dev/null || ! kill -0 "$second" 2>/dev/null; }
e2e_wait_until "one of the two starts ends" one_ended
if kill -0 "$first" 2>/dev/null; then
  ended=$second ended_log=$second_log running=$first
else
  ended=$first ended_log=$first_log running=$second
fi
status=0
wait "$ended" || status=$?
[ "$status" = 0 ] || e2e_fail "the start that handed over ended with status $status"
[ "$(cat "$ended_log")" = "$E2E_HANDED_OVER" ] || e2e_fail "the start that handed over said: $(cat "$ended_log")"
E2E_PROGRAM_PID=$running E2E_START_MARK=$mark
e2e_wait_ready
# A window manager may never map the window shown during the scan, so what
# counts is a map after start-up hid it.
shown_after_start_up() {
  e2e_window_events "$mark" | awk -v w="$E2E_LAUNCHER" \
    '$1 == "UnmapNotify" && $2 == w { hidden = 1 } $1 == "MapNotify" && $2 == w && hidden { shown = 1 } END { exit !shown }'
}
e2e_wait_until "the start handed over shows the launcher window after start-up" shown_after_start_up
shown_by_later_start "$mark"
# Windows made since the mark alone: a window manager resizes windows of its own to
# the launcher's size too (xfwm4 does).
launchers=$(e2e_window_events "$mark" |
  awk '$1 == "CreateNotify" { made[$2] = 1 } $1 ~ /^(Create|Configure)Notify$/ && $4 == "473x276" && ($2 in made) {print $2}' |
  sort -u)
[ "$(wc -l <<<"$launchers")" = 1 ] || e2e_fail "more than one launcher window was made: $launchers"
e2e_alive
