#!/usr/bin/env bash
# One running copy per settings folder. A second start while the program runs
# hands over and ends at once with status 0; the running copy shows its
# launcher window as the hot key does, with no dialog, and launches through
# it. After the running copy was killed (its socket left behind), the next
# start becomes the running copy. Of two starts at the same moment exactly
# one runs, and the other's start shows its launcher window.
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

e2e_log "after the running copy was killed"
kill -KILL "$E2E_PROGRAM_PID"
wait "$E2E_PROGRAM_PID" 2>/dev/null || true
compgen -G "$XDG_RUNTIME_DIR/vantorek-*.socket" >/dev/null || e2e_fail "the killed copy left no socket behind"
e2e_start_program "$program"
mark=$(e2e_event_mark)
e2e_start_again "$program"
shown_by_later_start "$mark"
e2e_launch calc Calculator

e2e_log "two starts at the same moment"
e2e_stop "$E2E_PROGRAM_PID"
mark=$(e2e_event_mark)
e2e_spawn "$program"
first=$E2E_LAST_PID
e2e_spawn "$program"
second=$E2E_LAST_PID
one_ended() { ! kill -0 "$first" 2>/dev/null || ! kill -0 "$second" 2>/dev/null; }
e2e_wait_until "one of the two starts ends" one_ended
if kill -0 "$first" 2>/dev/null; then ended=$second running=$first; else ended=$first running=$second; fi
status=0
wait "$ended" || status=$?
[ "$status" = 0 ] || e2e_fail "the start that handed over ended with status $status"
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
launchers=$(e2e_window_events "$mark" | awk '$1 ~ /^(Create|Configure)Notify$/ && $4 == "473x276" {print $2}' | sort -u)
[ "$(wc -l <<<"$launchers")" = 1 ] || e2e_fail "more than one launcher window was made: $launchers"
e2e_alive
