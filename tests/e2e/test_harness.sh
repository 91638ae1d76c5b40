#!/usr/bin/env bash
# The harness of the real-display tests, tested on its own: a world is set up
# in a child shell (display, temporary HOME, a fixture bundle started
# directly, a window, keys, a screenshot, a cache query), and from outside we
# check that it leaves nothing behind, whether it passes, fails or is stopped.
# $1, the program, is not needed here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

fail() {
  printf 'test_harness: FAIL: %s\n' "$*" >&2
  exit 1
}

# ---- Inside a world --------------------------------------------------------

# world <pass|fail|hang> <report file>
world() {
  local mode=$1 report=$2
  # shellcheck source=tests/e2e/lib.sh
  source "$here/lib.sh"
  e2e_setup

  [[ "$HOME" == "$E2E_TMP"/* ]] || e2e_fail "HOME $HOME is not temporary"
  [ "$XDG_CONFIG_HOME" = "$HOME/.config" ] || e2e_fail "XDG_CONFIG_HOME is $XDG_CONFIG_HOME"
  xwininfo -root | grep -q 'Width: 1280' || e2e_fail "screen is not 1280 wide"
  xwininfo -root | grep -q 'Height: 800' || e2e_fail "screen is not 800 high"
  xwininfo -root | grep -q 'Depth: 24' || e2e_fail "screen is not 24 bits deep"

  # A bundle whose name needs quoting, started directly as a launcher would.
  local bundle="$HOME/Applications/It's Probe.app"
  make_bundle "$bundle"
  "$bundle/Contents/MacOS/It's Probe" first "second word" &
  wait $!
  e2e_wait_file "$HOME/markers/It's Probe"
  [ "$(cat "$HOME/markers/It's Probe")" = $'first\nsecond word' ] || e2e_fail "marker holds: $(cat "$HOME/markers/It's Probe")"

  # A process that would outlive the display, and a window to wait for, type
  # into and see.
  e2e_spawn sleep 600
  local sleeper_pid=$E2E_LAST_PID
  e2e_spawn xev -geometry 300x200+100+100
  local xev_pid=$E2E_LAST_PID log=$E2E_LAST_LOG window
  window=$(e2e_wait_window --name '^Event Tester$')
  [ "$(e2e_map_state "$window")" = IsViewable ] || e2e_fail "window $window is not viewable"
  e2e_focus "$window"
  e2e_key super+Return
  e2e_type "ok"
  e2e_poll 5 grep -q 'keysym 0x6b, k)' "$log" || true  # each key is checked below
  grep -q 'keysym 0xff0d, Return)' "$log" || e2e_fail "xev did not see Return"
  grep -q 'keysym 0x6f, o)' "$log" || e2e_fail "xev did not see o"
  grep -q 'keysym 0x6b, k)' "$log" || e2e_fail "xev did not see k"

  e2e_screenshot "$E2E_TMP/screen.png"
  [ "$(identify -format '%wx%h' "$E2E_TMP/screen.png")" = 1280x800 ] || e2e_fail "screenshot size"
  [ "$(e2e_pixel "$E2E_TMP/screen.png" 10 10)" = 0,0,0 ] || e2e_fail "background is not black"
  [ "$(e2e_pixel "$E2E_TMP/screen.png" 250 200)" != 0,0,0 ] || e2e_fail "the window is not on the screenshot"

  sqlite3 "$XDG_CONFIG_HOME/Probe_Cache.zq8" \
    "CREATE TABLE t (name TEXT, runs INTEGER); INSERT INTO t VALUES ('Probe', 2), ('It''s', 1);"
  [ "$(e2e_sql "$(e2e_cache_file)" 'SELECT name, runs FROM t ORDER BY runs')" = $'It\'s|1\nProbe|2' ] ||
    e2e_fail "cache query"

  printf '%s\n' "$E2E_TMP" "${DISPLAY#:}" "$E2E_XVFB_PID" "$xev_pid" "$sleeper_pid" \
    "$(stat -c '%i %z' "/tmp/.X11-unix/X${DISPLAY#:}")" >"$report"
  case $mode in
    pass) ;;
    fail) E2E_TIMEOUT=1 e2e_wait_file "$HOME/markers/never" ;;
    hang) while true; do sleep 0.1; done ;;
  esac
}

if [ "${1:-}" = --world ]; then
  world "$2" "$3"
  exit 0
fi

# ---- From outside ----------------------------------------------------------

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantorek-harness.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# expect_clean <report>: the world's processes, display and folder are gone.
# Another test's X server may take the display number at once: its socket is
# another file.
expect_clean() {
  local tmp display xvfb xev sleeper socket
  { read -r tmp; read -r display; read -r xvfb; read -r xev; read -r sleeper; read -r socket; } <"$1"
  ! kill -0 "$xvfb" 2>/dev/null || fail "Xvfb $xvfb still runs"
  ! kill -0 "$xev" 2>/dev/null || fail "spawned process $xev still runs"
  ! kill -0 "$sleeper" 2>/dev/null || fail "spawned process $sleeper still runs"
  [ "$(stat -c '%i %z' "/tmp/.X11-unix/X$display" 2>/dev/null || true)" != "$socket" ] ||
    fail "display :$display still has its socket"
  [ ! -e "$tmp" ] || fail "temporary folder $tmp left behind"
}

bash "$0" --world pass "$scratch/pass" || fail "the passing world failed"
expect_clean "$scratch/pass"

if bash "$0" --world fail "$scratch/fail" 2>"$scratch/fail.err"; then fail "a failing wait did not fail"; fi
grep -q 'FAIL: no file' "$scratch/fail.err" || fail "a failing wait did not say why: $(cat "$scratch/fail.err")"
expect_clean "$scratch/fail"

bash "$0" --world hang "$scratch/hang" 2>/dev/null &
hung=$!
for _ in $(seq 300); do
  [ -s "$scratch/hang" ] && break
  sleep 0.1
done
[ -s "$scratch/hang" ] || fail "the hanging world never got going"
kill -TERM "$hung"
status=0
wait "$hung" || status=$?
[ "$status" -eq 143 ] || fail "a stopped world ended with $status"
expect_clean "$scratch/hang"

echo "test_harness: ok"
