#!/usr/bin/env bash
# The information button opens the About window at its first place; its
# Statistics tab lists every launch, ranked, with count and last-launch time
# as the cache holds them; the clear button empties the list and the cache,
# and the launcher's most-used list is empty the next time it shows. The
# About tab names the platform, Linux. Ctrl+Q in the About window quits and
# stores the window's place.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
make_bundle "$HOME/Applications/Calculator.app"
make_bundle "$HOME/Applications/Mail.app"
e2e_start_program "$program"
cache=$(e2e_cache_file)
e2e_launch calc Calculator
e2e_launch mail Mail

about=$(e2e_open_about)
geometry=$(xwininfo -id "$about" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} /Width/ {w = $NF} /Height/ {h = $NF} END {print w "x" h "+" x "+" y}')
[ "$geometry" = 396x236+60+70 ] || e2e_fail "the About window opened at $geometry"

list=356x113+19+46
headings="Rank Name Execs Last Exec"
e2e_click "$about" 110 17
expected="$headings $(e2e_sql "$cache" "SELECT app_name, app_runtimes, app_lastrun_dt FROM csh_app_main ORDER BY app_runtimes DESC, app_lastrun_dt DESC" |
  awk -F'|' '{printf "%s%d %s %s %s", (NR > 1 ? " " : ""), NR, $1, $2, $3}')"
[[ "$expected" == "$headings 1 Mail 1 "*" 2 Calculator 1 "* ]] || e2e_fail "unexpected ranking in the cache: $expected"
e2e_wait_until "the Statistics tab lists the launches" e2e_shows_text "$about" "$list" "$expected"

e2e_click "$about" 44 194
e2e_wait_until "the cleared list shows its headings only" e2e_shows_text "$about" "$list" "$headings"
[ "$(e2e_sql "$cache" 'SELECT count(*) FROM csh_app_main')" = 0 ] || e2e_fail "clearing left rows in the cache"

e2e_show_launcher
e2e_wait_until "the most-used list is empty" e2e_shows_text "$E2E_LAUNCHER" 242x183+196+50 ""

e2e_click "$about" 40 17  # the About tab, which gives the window the keyboard
e2e_wait_focus "$about"
# The reader takes the build stamp's "_" for a blank.
version_line_names_linux() {
  e2e_shows_text "$about" 183x20+159+99 "1.0.0 - Linux - 210611_0700" || [ "$E2E_READ" = "1.0.0 - Linux - 210611 0700" ]
}
e2e_wait_until "the About tab's version line names Linux" version_line_names_linux
e2e_key ctrl+q
e2e_wait_exit
[ "$(e2e_sql "$cache" 'SELECT * FROM csh_win_main')" = "About|236|396|60|70|100" ] ||
  e2e_fail "stored place: $(e2e_sql "$cache" 'SELECT * FROM csh_win_main')"
