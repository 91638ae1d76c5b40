# shellcheck shell=bash disable=SC2119,SC2120
# (helpers with optional arguments are called without them)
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
#   e2e_start_program "$program"    # running, start-up over, window hidden
#   e2e_launch calc Calculator      # hot key, "calc", Return, the launch seen through
#   ...
#
# What a user sees is read off the X server: windows coming and going (a
# watcher logs them), screenshots and their pixels, and text read from them.
#
# With E2E_WM set the world has a window manager, and another program (an
# xterm, its id in E2E_XTERM) has the keyboard before the test begins, as on a
# user's desktop: openbox, xfwm4 (Xfce's, its compositor on as Xfce runs it)
# or xfwm4-nocompositor.
#
# Waits give up after E2E_TIMEOUT seconds (default 10) unless told otherwise.
# Tests run with pipefail: a reader that stops early (grep -q, head) can fail
# the command writing to it, so the helpers read whole outputs.

E2E_TIMEOUT=${E2E_TIMEOUT:-10}
E2E_TMP=
E2E_XVFB_PID=
E2E_PIDS=()
E2E_LAST_PID=
E2E_LAST_LOG=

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
  # A failure inside $(...) ends the test too, not only that subshell.
  shopt -s inherit_errexit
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
  [ -z "${E2E_WM:-}" ] || e2e_start_desktop
}

# A display of 1280 by 800 at 24 bits on the first free display number
# (Xvfb picks it and tells us through -displayfd). Black background. The
# server keeps its state when its last client leaves (-noreset), so that a
# background painted by a short-lived client stays. Windows on it are watched
# from the next program run on.
e2e_start_xvfb() {
  local numberFile="$E2E_TMP/xvfb.display"
  E2E_EVENTS=
  rm -f "$numberFile"  # a number left by a display before is not this one's
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset -br \
    3>"$numberFile" >"$E2E_TMP/logs/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  e2e_poll 20 e2e_xvfb_reported "$numberFile" || e2e_fail "Xvfb did not report its display"
  DISPLAY=":$(head -1 "$numberFile")"
  export DISPLAY
}

# e2e_xvfb_reported <file>: Xvfb has written its display number there; the
# test fails at once when Xvfb has ended instead.
e2e_xvfb_reported() {
  [ -s "$1" ] && return 0
  kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb did not start: $(tail -3 "$E2E_TMP/logs/xvfb.log")"
  return 1
}

# The window manager, then an xterm in the top right corner (clear of the
# launcher window, the About window and the launch overlay) with the keyboard.
# xfwm4 brings its compositor up before it says it manages the screen.
E2E_XTERM=
E2E_WM=${E2E_WM:-}
e2e_start_desktop() {
  e2e_require xterm xprop
  case $E2E_WM in
    openbox) e2e_require openbox; e2e_spawn openbox --sm-disable ;;
    xfwm4) e2e_start_xfwm4 on ;;
    xfwm4-nocompositor) e2e_start_xfwm4 off ;;
    *) e2e_fail "unknown window manager \"$E2E_WM\"" ;;
  esac
  e2e_wait_until "$E2E_WM manages the screen" e2e_wm_runs
  e2e_spawn xterm -title e2e-xterm -geometry 40x8-10+10
  E2E_XTERM=$(e2e_wait_window --name '^e2e-xterm$')
  e2e_focus "$E2E_XTERM"
}

# e2e_start_xfwm4 <on|off>: xfwm4 with its compositor on or off. The tests
# read our windows' pixels off the screen, where the compositor's shadows
# beneath windows (its drawing, not ours) would darken them: they are off.
# Its settings and caches live in a folder of their own, away from the
# program's home.
e2e_start_xfwm4() {
  e2e_require xfwm4
  local own="$E2E_TMP/xfwm4"
  mkdir -p "$own/config/xfce4/xfwm4"
  printf 'show_frame_shadow=false\nshow_dock_shadow=false\nshow_popup_shadow=false\n' >"$own/config/xfce4/xfwm4/xfwm4rc"
  XDG_CONFIG_HOME=$own/config XDG_CACHE_HOME=$own/cache e2e_spawn xfwm4 --compositor="$1" --sm-client-disable
}

# e2e_wm_runs: a window manager has said so on the root window.
e2e_wm_runs() { [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]]; }

# e2e_focus <window id>: gives the window the keyboard, through the window
# manager when one runs (it would take the focus back otherwise).
e2e_focus() {
  if [ -n "$E2E_WM" ]; then
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || e2e_fail "cannot activate window $1"
  else
    xdotool windowfocus --sync "$1" || e2e_fail "cannot focus window $1"
  fi
  e2e_wait_focus "$1"
}

# e2e_lose_display: the X server goes away at once, as when it crashes.
# e2e_start_xvfb starts another.
e2e_lose_display() {
  kill -KILL "$E2E_XVFB_PID"
  wait "$E2E_XVFB_PID" 2>/dev/null || true
}

# Starts a command in the background with its output in the logs folder; its
# process id is in E2E_LAST_PID, its log in E2E_LAST_LOG, and it is stopped at
# cleanup. The log is emptied before the command starts: a test that waits
# for a line in it must never read one that an earlier command of the same
# name and place left.
e2e_spawn() {
  E2E_LAST_LOG="$E2E_TMP/logs/$(basename "$1").${#E2E_PIDS[@]}.log"
  : >"$E2E_LAST_LOG"
  "$@" >>"$E2E_LAST_LOG" 2>&1 &
  E2E_LAST_PID=$!
  E2E_PIDS+=("$E2E_LAST_PID")
}

# TERM, a grace of two seconds, then KILL.
e2e_stop() {
  local pid=$1
  kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
  kill -TERM "$pid" 2>/dev/null || true
  e2e_poll 2 e2e_ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# e2e_ended <pid>: that process no longer runs.
e2e_ended() { ! kill -0 "$1" 2>/dev/null; }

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
  if [ -n "$E2E_TMP" ]; then
    chmod -R u+rwX "$E2E_TMP" 2>/dev/null || true  # folders a test locked
    rm -rf "$E2E_TMP"
  fi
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

# e2e_poll [--ended <message>] <seconds> <command...>: runs the command every
# twentieth of a second until it succeeds; fails (status 1) when it has not
# after <seconds>, counted in tries, so that a command slowed down by a busy
# machine stretches the wait rather than cutting it short. With --ended the
# test fails with the message as soon as the program under test has ended.
# Every wait of the tests goes through here.
e2e_poll() {
  local ended=
  if [ "$1" = --ended ]; then
    ended=$2
    shift 2
  fi
  local tries=$(($1 * 20)) i=0
  shift
  until "$@"; do
    [ -z "$ended" ] || [ -z "$E2E_PROGRAM_PID" ] || kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || e2e_fail "$ended"
    [ "$i" -lt "$tries" ] || return 1
    sleep 0.05
    i=$((i + 1))
  done
}

# e2e_wait_file <path> [seconds]
e2e_wait_file() {
  e2e_poll "${2:-$E2E_TIMEOUT}" test -e "$1" || e2e_fail "no file $1 after ${2:-$E2E_TIMEOUT}s"
}

# e2e_wait_until <what> <command...>: the command succeeds; after E2E_TIMEOUT
# seconds the test fails, saying what did not come to pass.
e2e_wait_until() {
  local what=$1
  shift
  e2e_poll "$E2E_TIMEOUT" "$@" || e2e_fail "$what: not so after ${E2E_TIMEOUT}s"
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
  e2e_poll "$E2E_TIMEOUT" e2e_map_state_is "$1" "$2" || e2e_fail "window $1 is $(e2e_map_state "$1"), not $2"
}
e2e_map_state_is() { [ "$(e2e_map_state "$1")" = "$2" ]; }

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

# e2e_paint_root <colour>: the screen's background in that colour, so that
# what is drawn translucently over it shows in a screenshot. hsetroot names
# the background's picture on the root window (_XROOTPMAP_ID), which is where
# a compositor such as xfwm4's takes it from; one set otherwise leaves that
# compositor drawing nothing new at all.
e2e_paint_root() {
  e2e_require hsetroot
  hsetroot -solid "$1" >/dev/null || e2e_fail "cannot paint the background $1"
}

# e2e_read_text <picture> [crop geometry, e.g. 356x113+19+46]: the text that
# a reader sees there (tesseract, three times enlarged), on one line with
# single blanks.
e2e_read_text() {
  e2e_require tesseract
  local page="$E2E_TMP/read.$$.png"
  convert "$1" ${2:+-crop "$2" +repage} -colorspace Gray -resize 300% "$page" ||
    e2e_fail "cannot prepare $1 for reading"
  tesseract "$page" - 2>/dev/null | tr -s '[:space:]' ' ' | sed 's/^ //; s/ $//'
  rm -f "$page"
}

# e2e_window_picture <window id> <file.png>: what the window shows.
e2e_window_picture() {
  [ -n "$1" ] || e2e_fail "no window to take a picture of"
  import -window "$1" "$2" || e2e_fail "no picture of window $1"
}

# e2e_fraction <picture> <crop geometry> <fx test>: the share (0 to 1) of the
# region's pixels for which the test holds, e.g. 'r>0.9&&g>0.9&&b>0.9'.
e2e_fraction() {
  convert "$1" -crop "$2" +repage -fx "($3)?1:0" -format '%[fx:mean]' info: ||
    e2e_fail "cannot measure $2 of $1"
}

# ---- Windows coming and going ----------------------------------------------

# Every top-level window's creation, mapping, unmapping and destruction is
# logged from e2e_watch_windows on, so that a wait never misses a window that
# came and went between two looks. One event a line:
#   CreateNotify 0x400006 404,262 473x276
#   MapNotify 0x400006
E2E_EVENTS=

e2e_watch_windows() {
  [ -z "$E2E_EVENTS" ] || return 0
  e2e_require xev xprop
  e2e_spawn xev -root -event substructure -event property
  E2E_EVENTS=$E2E_LAST_LOG
  e2e_poll 5 e2e_watcher_listens || e2e_fail "the window watcher did not start"
}

# e2e_watcher_listens: xev has reported a change of a root property; until
# it does, the property is changed again.
e2e_watcher_listens() {
  grep -q '^PropertyNotify' "$E2E_EVENTS" && return 0
  xprop -root -f _VANTOREK_E2E 8s -set _VANTOREK_E2E starting
  return 1
}

# e2e_window_events [since]: the events logged so far (after the first
# <since> of them). A window manager puts each window it manages in a frame
# of its own, a child of the root window: what happens to the frame is
# reported as happening to the window it holds.
e2e_window_events() {
  awk 'BEGIN { RS = ""; FS = "\n" }
    function field(text, name) { sub(".*" name " ", "", text); sub(/,.*/, "", text); return text }
    $1 ~ /^ReparentNotify/ {
      window = field($2, "window"); parent = field($2, "parent")
      if (parent == field($1, "window")) delete held[frame[window]]; else { held[parent] = window; frame[window] = parent }
    }
    $1 ~ /^(Create|Configure|Map|Unmap|Destroy)Notify/ {
      event = $1; sub(/ .*/, "", event)
      window = field($2, "window")
      if (window in held) window = held[window]
      place = ""
      if ($2 ~ /width/) {
        place = substr($2, index($2, "(") + 1)
        sub(/\), width /, " ", place); sub(/, height /, "x", place); sub(/,$/, "", place)
        place = " " place
      }
      print event " " window place
    }' "$E2E_EVENTS" | tail -n +"$(( ${1:-0} + 1 ))"
}

# e2e_event_mark: how many events are logged now, for a later wait.
e2e_event_mark() { e2e_window_events | wc -l; }

# e2e_wait_event <since> <extended regex> [seconds]: prints the first event
# after <since> that matches. Gives up early when the program under test ends.
e2e_wait_event() {
  local seconds=${3:-$E2E_TIMEOUT}
  e2e_poll --ended "the program ended while waiting for $2" "$seconds" e2e_event_after "$1" "$2" ||
    e2e_fail "no window event $2 after ${seconds}s"
}

# e2e_event_after <since> <extended regex>: prints the first event after
# <since> that matches; fails when there is none yet.
e2e_event_after() {
  local line
  line=$(e2e_window_events "$1" | grep -E -m1 -- "$2" || true)
  [ -n "$line" ] && printf '%s\n' "$line"
}

# ---- The program under test ------------------------------------------------

E2E_PROGRAM_PID=
E2E_PROGRAM_LOG=
E2E_LAUNCHER=
E2E_START_MARK=

# e2e_run_program <program>: starts it, without waiting for anything.
e2e_run_program() {
  e2e_watch_windows
  E2E_START_MARK=$(e2e_event_mark)
  e2e_spawn "$@"
  E2E_PROGRAM_PID=$E2E_LAST_PID
  E2E_PROGRAM_LOG=$E2E_LAST_LOG
  E2E_LAUNCHER=
}

# e2e_wait_ready [seconds]: the start-up of the program last run has ended:
# its launcher window (473 by 276, or E2E_LAUNCHER_SIZE pixels on a scaled
# screen) was made, shown while the applications were scanned, and hidden.
# Its id is in E2E_LAUNCHER. A window manager may see the window hidden
# before it got round to mapping it, and map it or not: once ready, it has
# done with it.
e2e_wait_ready() {
  local seconds=${1:-$E2E_TIMEOUT} line
  line=$(e2e_wait_event "$E2E_START_MARK" \
    "^(Create|Configure)Notify 0x[0-9a-f]+ -?[0-9]+,-?[0-9]+ ${E2E_LAUNCHER_SIZE:-473x276}\$" "$seconds")
  E2E_LAUNCHER=$(cut -d' ' -f2 <<<"$line")
  [ -n "$E2E_WM" ] || e2e_wait_event "$E2E_START_MARK" "^MapNotify $E2E_LAUNCHER\$" "$seconds" >/dev/null
  e2e_wait_event "$E2E_START_MARK" "^UnmapNotify $E2E_LAUNCHER\$" "$seconds" >/dev/null
  e2e_round_trip
}

# e2e_start_program <program>: e2e_run_program, then e2e_wait_ready.
e2e_start_program() {
  e2e_run_program "$@"
  e2e_wait_ready
}

# e2e_alive: the program under test still runs.
e2e_alive() { kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || e2e_fail "the program is no longer running"; }

# e2e_wait_end [seconds]: the program under test has ended by itself; its
# exit status is in E2E_STATUS.
E2E_STATUS=
e2e_wait_end() {
  e2e_poll "${1:-$E2E_TIMEOUT}" e2e_ended "$E2E_PROGRAM_PID" || e2e_fail "the program did not end"
  E2E_STATUS=0
  wait "$E2E_PROGRAM_PID" 2>/dev/null || E2E_STATUS=$?
}

# e2e_wait_exit [seconds]: the program under test has ended by itself, with
# status 0 (a sanitizer build ends otherwise when it found a fault).
e2e_wait_exit() {
  e2e_wait_end "$@"
  [ "$E2E_STATUS" = 0 ] || e2e_fail "the program ended with status $E2E_STATUS"
}

# e2e_sanitizer_clean: the program under test reported no fault of a
# sanitizer build (none reports in an ordinary build), whatever its status.
e2e_sanitizer_clean() {
  ! grep -qE '^(==[0-9]+==ERROR: |SUMMARY: [A-Za-z]+Sanitizer)|runtime error: ' "$E2E_PROGRAM_LOG"
}

# e2e_start_again <program>: a later start while the program runs; it hands
# over to the running copy, says so on standard error and ends with status 0.
E2E_HANDED_OVER="vantorek: already running; its launcher is shown"
e2e_start_again() {
  local status=0 said
  said=$(timeout "$E2E_TIMEOUT" "$@" 2>&1) || status=$?
  printf '%s\n' "$said" >>"$E2E_TMP/logs/later-starts.log"
  [ "$status" = 0 ] || e2e_fail "a later start ended with status $status: $said"
  [ "$said" = "$E2E_HANDED_OVER" ] || e2e_fail "a later start said: $said"
}

# e2e_meeting_name <settings folder>: the name that the copies of that
# settings folder give their lock and socket, from the FNV-1a hash of its
# canonical path.
e2e_meeting_name() {
  local path hash=$((0xcbf29ce484222325)) i byte
  path=$(realpath "$1") || e2e_fail "no settings folder $1"
  for ((i = 0; i < ${#path}; i++)); do
    LC_ALL=C printf -v byte '%d' "'${path:i:1}"
    hash=$(((hash ^ byte) * 0x100000001b3))
  done
  printf 'vantorek-%016x\n' "$hash"
}

# e2e_hold_hot_key: another X client takes Super+Return (tests/tools); it
# logs a line "pressed" in E2E_HOLDER_LOG for each press it gets.
E2E_HOLDER_LOG=
e2e_hold_hot_key() {
  [ -x "${E2E_HOLD_HOT_KEY:-}" ] || e2e_fail "no key holder: E2E_HOLD_HOT_KEY names the hold_hot_key tool"
  e2e_spawn "$E2E_HOLD_HOT_KEY"
  E2E_HOLDER_LOG=$E2E_LAST_LOG
  e2e_wait_until "another client holds Super+Return" grep -qx held "$E2E_HOLDER_LOG"
}

# e2e_wait_focus <window id>: the keyboard goes to that window.
e2e_wait_focus() {
  e2e_poll "$E2E_TIMEOUT" e2e_has_focus "$1" || e2e_fail "window $1 did not get the keyboard focus"
}
e2e_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]; }

# e2e_show_launcher [hot key]: presses the hot key (Super+Return unless told)
# and waits until the launcher window shows and has the keyboard.
e2e_show_launcher() {
  e2e_key "${1:-super+Return}"
  e2e_wait_map_state "$E2E_LAUNCHER" IsViewable
  e2e_wait_focus "$E2E_LAUNCHER"
}

# e2e_round_trip [window id]: the program under test has dealt with every
# key and event sent before, the window manager has done what the program
# asked of it, and the window watcher has logged all of it (see
# x_roundtrip.cpp). The window is one of the program's (the launcher's
# unless told). A check that something did not happen waits on this.
e2e_round_trip() {
  [ -n "${E2E_ROUNDTRIP:-}" ] || e2e_fail "E2E_ROUNDTRIP names no x_roundtrip program (ctest sets it)"
  "$E2E_ROUNDTRIP" "${1:-$E2E_LAUNCHER}" || e2e_fail "no round trip with the program"
  local logged
  logged=$(e2e_watcher_marks)
  xprop -root -f _VANTOREK_E2E 8s -set _VANTOREK_E2E "$logged"
  e2e_wait_until "the window watcher catches up" e2e_watcher_past "$logged"
}

# e2e_watcher_marks: how many changes of the root property _VANTOREK_E2E the
# window watcher has logged; e2e_watcher_past <count>: more than that.
e2e_watcher_marks() { grep -c '(_VANTOREK_E2E)' "$E2E_EVENTS" || true; }
e2e_watcher_past() { [ "$(e2e_watcher_marks)" -gt "$1" ]; }

# e2e_launcher_stays_hidden [hot key]: presses the hot key and checks, once
# the program has dealt with it, that the launcher window did not come up.
e2e_launcher_stays_hidden() {
  local mark
  mark=$(e2e_event_mark)
  e2e_key "$1"
  e2e_round_trip
  ! grep -q "^MapNotify $E2E_LAUNCHER\$" <<<"$(e2e_window_events "$mark")" || e2e_fail "$1 showed the launcher window"
}

# e2e_launcher_place: "left,top" of the launcher window on the screen.
e2e_launcher_place() {
  xwininfo -id "$E2E_LAUNCHER" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x "," y}'
}

# e2e_wait_overlay <since> [seconds]: waits for the launch overlay (the
# window 100 high at 65, screen height - 150) to show after the event mark;
# prints its id and width.
e2e_wait_overlay() {
  local line id
  line=$(e2e_wait_event "$1" '^(Create|Configure)Notify 0x[0-9a-f]+ 65,650 [0-9]+x100$' "${2:-$E2E_TIMEOUT}")
  id=$(cut -d' ' -f2 <<<"$line")
  e2e_wait_event "$1" "^MapNotify $id\$" "${2:-$E2E_TIMEOUT}" >/dev/null
  printf '%s %s\n' "$id" "$(cut -d' ' -f4 <<<"$line" | cut -dx -f1)"
}

# e2e_wait_gone <since> <window id> [seconds]: the window was unmapped or
# destroyed after the mark.
e2e_wait_gone() {
  e2e_wait_event "$1" "^(Unmap|Destroy)Notify $2\$" "${3:-$E2E_TIMEOUT}" >/dev/null
}

# e2e_other_windows <since>: the ids of the windows mapped after the mark,
# launcher windows (473 by 276) and launch overlays left out: dialogs, the
# About window. (The X server hands the ids of a program that has ended to the
# next one, so only what happened after the mark tells what a window is.)
e2e_other_windows() {
  local events id
  events=$(e2e_window_events "$1")
  while read -r id; do
    grep -qE "^(Create|Configure)Notify $id (65,650 [0-9]+x100|-?[0-9]+,-?[0-9]+ 473x276)\$" <<<"$events" ||
      printf '%s\n' "$id"
  done < <(awk '$1 == "MapNotify" {print $2}' <<<"$events")
}

# e2e_program_window <since> [seconds]: the first of e2e_other_windows, once
# there is one.
e2e_program_window() {
  e2e_poll --ended "the program ended while a window was awaited" "${2:-$E2E_TIMEOUT}" e2e_first_other_window "$1" ||
    e2e_fail "no new window after ${2:-$E2E_TIMEOUT}s"
}
e2e_first_other_window() {
  local id
  id=$(e2e_other_windows "$1")
  id=${id%%$'\n'*}
  [ -n "$id" ] && printf '%s\n' "$id"
}

# e2e_more <number> <than>: succeeds when the first (a decimal) is larger.
e2e_more() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# e2e_overlay_drawn <overlay width>: the screen shows the launch overlay over
# the mid-grey background of e2e_paint_root '#808080': its box (the overlay
# less the 20 clear pixels on its right) darkens the grey by half, white
# letters stand in the box, and the clear strip leaves the grey as it is.
e2e_overlay_drawn() {
  local box=$(( $1 - 20 )) shot="$E2E_TMP/overlay.png"
  e2e_screenshot "$shot"
  [ "$(e2e_fraction "$shot" "$((box - 30))x6+80+742" 'abs(r-0.25)<0.03&&abs(g-0.25)<0.03&&abs(b-0.25)<0.03')" = 1 ] &&
    [ "$(e2e_fraction "$shot" "16x90+$((65 + box + 2))+655" 'abs(r-0.502)<0.01&&abs(g-0.502)<0.01&&abs(b-0.502)<0.01')" = 1 ] &&
    e2e_more "$(e2e_fraction "$shot" "${box}x60+65+665" 'r>0.9&&g>0.9&&b>0.9')" 0.02
}

# e2e_launch <typed text> <application name>: shows the launcher window unless
# it is up, types the text and Return, and waits until the application has
# started (its marker), the launcher window has hidden, and the overlay has
# come and gone.
e2e_launch() {
  local text=$1 name=$2 mark overlay
  rm -f "$HOME/markers/$name"
  [ "$(e2e_map_state "$E2E_LAUNCHER")" = IsViewable ] || e2e_show_launcher
  mark=$(e2e_event_mark)
  e2e_type "$text"
  e2e_key Return
  e2e_wait_file "$HOME/markers/$name"
  overlay=$(e2e_wait_overlay "$mark")
  e2e_wait_map_state "$E2E_LAUNCHER" IsUnMapped
  e2e_wait_gone "$mark" "${overlay%% *}"
}

# e2e_click <window id> <x> <y>: a left click at that point of the window.
e2e_click() { xdotool mousemove --window "$1" "$2" "$3" click 1 || e2e_fail "cannot click $2,$3 in window $1"; }

# e2e_open_about: the launcher window shown, a click on its information
# button; prints the id of the About window that opens.
e2e_open_about() {
  local mark about
  e2e_show_launcher
  mark=$(e2e_event_mark)
  e2e_click "$E2E_LAUNCHER" 440 233
  about=$(e2e_program_window "$mark")
  [ "$(xdotool getwindowname "$about")" = About ] || e2e_fail "the information button opened \"$(xdotool getwindowname "$about")\""
  printf '%s\n' "$about"
}

# e2e_shows_text <window id> <crop geometry> <text>: the window shows exactly
# that text in that region (see e2e_read_text).
e2e_shows_text() {
  e2e_window_picture "$1" "$E2E_TMP/window.png"
  E2E_READ=$(e2e_read_text "$E2E_TMP/window.png" "$2")
  [ "$E2E_READ" = "$3" ]
}

# e2e_answer_dialog <since>: waits for a dialog after the mark, prints the
# text it shows (see e2e_read_text) and dismisses it with Return.
e2e_answer_dialog() {
  local dialog
  dialog=$(e2e_program_window "$1")
  e2e_window_picture "$dialog" "$E2E_TMP/dialog.png"
  e2e_read_text "$E2E_TMP/dialog.png"
  e2e_wait_focus "$dialog"
  e2e_key Return
}

# e2e_random_bytes <count> <seed>: the same bytes for the same seed.
e2e_random_bytes() {
  LC_ALL=C awk -v n="$1" -v seed="$2" 'BEGIN { srand(seed); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }'
}
