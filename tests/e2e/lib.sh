# shellcheck shell=bash
# Shared harness of the real-display tests. A test script sources this file,
# calls e2e_setup, and from then on runs inside its own world: a private Xvfb
# display, a temporary HOME (applications in $HOME/Applications, settings in
# $XDG_CONFIG_HOME) and a list of the processes it started. When the script
# ends, however it ends, every one of those processes is stopped, Xvfb with
# them, and the temporary folder is removed.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_setup
#   make_bundle "$HOME/Applications/Calculator.app"
#   e2e_spawn "$program"; program_pid=$E2E_LAST_PID
#   ...
#
# Waits give up after E2E_TIMEOUT seconds (default 10) unless told otherwise.

E2E_TIMEOUT=${E2E_TIMEOUT:-10}
E2E_TMP=
E2E_XVFB_PID=
E2E_PIDS=()
E2E_LAST_PID=

e2e_log() { printf 'e2e: %s\n' "$*" >&2; }

# Ends the test as failed. With E2E_ARTIFACTS set, the screen as it was is
# kept there for a look afterwards.
e2e_fail() {
  e2e_log "FAIL: $*"
  if [ -n "${E2E_ARTIFACTS:-}" ] && [ -n "${DISPLAY:-}" ]; then
    mkdir -p "$E2E_ARTIFACTS"
    import -window root "$E2E_ARTIFACTS/$(basename "$0" .sh)-failure.png" 2>/dev/null || true
  fi
  exit 1
}

e2e_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (see DEB_PACKAGES in the Makefile)"
  done
}

# ---- The world of one test -------------------------------------------------

e2e_setup() {
  e2e_require Xvfb xdotool xwininfo import identify convert sqlite3
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/vantorek-e2e.XXXXXX")
  trap e2e_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM

  export HOME="$E2E_TMP/home"
  export XDG_CONFIG_HOME="$HOME/.config"
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  mkdir -p "$HOME/Applications" "$HOME/markers" "$XDG_CONFIG_HOME" "$E2E_TMP/logs"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # The program under test talks to our X server and nothing else.
  export QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY XDG_DATA_HOME XDG_CACHE_HOME
  e2e_start_xvfb
}

# A display of 1280 by 800 at 24 bits on the first free display number
# (Xvfb picks it and tells us through -displayfd). Black background.
e2e_start_xvfb() {
  local numberFile="$E2E_TMP/xvfb.display" waited=0
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -br \
    3>"$numberFile" >"$E2E_TMP/logs/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  until [ -s "$numberFile" ]; do
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb did not start: $(tail -3 "$E2E_TMP/logs/xvfb.log")"
    [ "$waited" -lt 200 ] || e2e_fail "Xvfb did not report its display"
    sleep 0.1
    waited=$((waited + 1))
  done
  DISPLAY=":$(head -1 "$numberFile")"
  export DISPLAY
}

# Starts a command in the background with its output in the logs folder; its
# process id is in E2E_LAST_PID and it is stopped at cleanup.
e2e_spawn() {
  local log
  log="$E2E_TMP/logs/$(basename "$1").${#E2E_PIDS[@]}.log"
  "$@" >"$log" 2>&1 &
  E2E_LAST_PID=$!
  E2E_PIDS+=("$E2E_LAST_PID")
}

# TERM, a grace of two seconds, then KILL.
e2e_stop() {
  local pid=$1 i
  kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
  kill -TERM "$pid" 2>/dev/null || true
  for i in $(seq 20); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

e2e_cleanup() {
  local status=$? pid log
  trap - EXIT INT TERM
  for pid in "${E2E_PIDS[@]}"; do e2e_stop "$pid"; done
  [ -z "$E2E_XVFB_PID" ] || e2e_stop "$E2E_XVFB_PID"
  if [ "$status" -ne 0 ] && [ -d "$E2E_TMP/logs" ]; then
    for log in "$E2E_TMP"/logs/*.log; do
      [ -s "$log" ] || continue
      e2e_log "---- $(basename "$log")"
      tail -20 "$log" >&2
    done
  fi
  [ -z "$E2E_TMP" ] || rm -rf "$E2E_TMP"
  exit "$status"
}

# ---- Fixtures --------------------------------------------------------------

# Quotes a text for /bin/sh.
e2e_sh_quote() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }

# make_bundle <folder/Name.app>: an application bundle whose executable,
# Contents/MacOS/Name, records each start in $HOME/markers/Name (one line per
# argument), written whole so that a waiting test never reads half of it.
make_bundle() {
  local bundle=$1 name marker
  name=$(basename "$bundle")
  name=${name%.app}
  marker="$HOME/markers/$name"
  mkdir -p "$bundle/Contents/MacOS" "$HOME/markers"
  cat >"$bundle/Contents/MacOS/$name" <<EOF
#!/bin/sh
printf '%s\n' "\$@" > $(e2e_sh_quote "$marker.tmp") && mv $(e2e_sh_quote "$marker.tmp") $(e2e_sh_quote "$marker")
EOF
  chmod +x "$bundle/Contents/MacOS/$name"
}

# ---- Waiting ---------------------------------------------------------------

# e2e_wait_file <path> [seconds]
e2e_wait_file() {
  local path=$1 limit=$(( ${2:-$E2E_TIMEOUT} * 10 )) i=0
  until [ -e "$path" ]; do
    [ "$i" -lt "$limit" ] || e2e_fail "no file $path after ${2:-$E2E_TIMEOUT}s"
    sleep 0.1
    i=$((i + 1))
  done
}

# e2e_wait_window <xdotool search arguments...>: prints the id of the first
# mapped window that matches, e.g. e2e_wait_window --name '^Vantorek$'.
e2e_wait_window() {
  local id
  id=$(timeout "$E2E_TIMEOUT" xdotool search --sync --onlyvisible "$@" 2>/dev/null | head -1) ||
    e2e_fail "no window for: $*"
  [ -n "$id" ] || e2e_fail "no window for: $*"
  printf '%s\n' "$id"
}

# The map state of a window as xwininfo gives it: IsViewable, IsUnMapped or
# IsUnviewable; empty when the window is gone.
e2e_map_state() { xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Map State: *//p'; }

# e2e_wait_map_state <window id> <IsViewable|IsUnMapped|...>
e2e_wait_map_state() {
  local id=$1 wanted=$2 limit=$((E2E_TIMEOUT * 10)) i=0
  until [ "$(e2e_map_state "$id")" = "$wanted" ]; do
    [ "$i" -lt "$limit" ] || e2e_fail "window $id is $(e2e_map_state "$id"), not $wanted"
    sleep 0.1
    i=$((i + 1))
  done
}

# ---- Input and what the user sees ------------------------------------------

# e2e_key super+Return Escape ...: key names as xdotool knows them.
e2e_key() { xdotool key --delay 50 "$@" || e2e_fail "xdotool key $*"; }

# e2e_type <text>: types the text into the focused window.
e2e_type() { xdotool type --delay 30 -- "$1" || e2e_fail "xdotool type $1"; }

# e2e_screenshot <file.png>: the whole screen.
e2e_screenshot() { import -window root "$1" || e2e_fail "no screenshot"; }

# e2e_pixel <picture> <x> <y>: the colour there, as "r,g,b" (0-255 each).
e2e_pixel() {
  convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)],%[fx:round(255*p{$2,$3}.b)]" info: ||
    e2e_fail "cannot read pixel $2,$3 of $1"
}

# ---- The cache -------------------------------------------------------------

# e2e_cache_file: the program's cache database in the settings folder.
e2e_cache_file() {
  local files=("$XDG_CONFIG_HOME"/*_Cache.zq8)
  [ -e "${files[0]}" ] || e2e_fail "no cache file in $XDG_CONFIG_HOME"
  printf '%s\n' "${files[0]}"
}

# e2e_sql <database> <statement>: rows one a line, columns separated by "|".
# Read-only, and patient while the program writes.
e2e_sql() {
  sqlite3 -batch -readonly -noheader -separator '|' -cmd '.timeout 5000' "$1" "$2" ||
    e2e_fail "sqlite3 failed on $1: $2"
}
