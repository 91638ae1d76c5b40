#!/usr/bin/env bash
# Cache files the program did not write: empty, cut off in the middle of a
# page, random bytes, another program's SQLite database, a named pipe, a
# folder. Each time the program starts without hanging, says "Could Not
# Connect to Local Cache (3)" once where the file cannot be read as a
# database (and nothing where it can), goes on to its hidden launcher window,
# shows an empty most-used list, launches, records nothing, and leaves the
# file as it found it.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
make_bundle "$HOME/Applications/Calculator.app"
cache="$XDG_CONFIG_HOME/Vantorek_Cache.zq8"

make_empty() { : >"$cache"; }
make_random() { e2e_random_bytes 8192 7 >"$cache"; }
make_foreign() { sqlite3 "$cache" "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes (body) VALUES ('kept');"; }
make_pipe() { mkfifo "$cache"; }
make_folder() { mkdir "$cache"; }
# The program's own tables, three hundred launches, then half the file gone.
make_truncated() {
  sqlite3 "$cache" "CREATE TABLE csh_app_main (app_name VARCHAR(100) NOT NULL PRIMARY KEY UNIQUE,app_path VARCHAR(1000),app_runtimes INTEGER,app_lastrun_dt VARCHAR(50),app_inputstring VARCHAR(50));
    CREATE TABLE csh_win_main (win_name VARCHAR(20) NOT NULL, win_height INTEGER NOT NULL, win_width INTEGER NOT NULL,win_left INTEGER NOT NULL, win_top INTEGER NOT NULL, win_transp INTEGER NOT NULL);
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
    INSERT INTO csh_app_main SELECT 'App ' || i, '/nowhere/App ' || i || '.app', i, '2020/01/01 00:00:00', 'app' FROM n;"
  truncate -s $(( $(stat -c %s "$cache") / 2 + 1000 )) "$cache"
}

# What the file is, as far as the program could change it.
state() { if [ -f "$cache" ]; then cksum <"$cache"; else stat -c %F "$cache"; fi; }

# case <fixture> <database code in the warning, or - for no warning>
case_of() {
  local fixture=$1 code=$2 before text
  e2e_log "cache: $fixture"
  rm -rf "$XDG_CONFIG_HOME" && mkdir -p "$XDG_CONFIG_HOME"
  "make_$fixture"
  before=$(state)
  e2e_run_program "$program"
  if [ "$code" != - ]; then
    text=$(e2e_answer_dialog "$E2E_START_MARK")
    [[ "$text" == "WARNING: Warning: Could Not Connect to Local Cache (3) ... Code: $code Message: "?* ]] ||
      e2e_fail "$fixture: the warning reads: $text"
  fi
  e2e_wait_ready
  e2e_show_launcher
  e2e_wait_until "$fixture: the most-used list is empty" e2e_shows_text "$E2E_LAUNCHER" 242x183+196+50 ""
  e2e_launch calc Calculator
  [ "$(state)" = "$before" ] || e2e_fail "$fixture: the file changed"
  [ "$(e2e_other_windows "$E2E_START_MARK" | wc -l)" = "$([ "$code" = - ] && echo 0 || echo 1)" ] ||
    e2e_fail "$fixture: $(e2e_other_windows "$E2E_START_MARK" | wc -l) dialogs"
  e2e_alive
  e2e_stop "$E2E_PROGRAM_PID"
}

case_of empty -
case_of foreign -
case_of random 26
case_of truncated 11
case_of pipe 10
case_of folder 14
