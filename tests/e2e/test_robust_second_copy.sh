#!/usr/bin/env bash
# One running copy, safely, beside another user who means harm. Our user and
# the stranger are two spare user ids (through setpriv, which takes root: the
# test is skipped otherwise). In each hostile setup of the table, our first
# start runs the program, and a later start of ours hands over to it, says
# so and ends with status 0: no start hands over to the stranger, none waits
# more than 5 s, the copies meet in a folder of ours alone where the lock and
# the socket are mode 0600, nothing is made anywhere else (beside the
# program's own files in the settings folder), and one copy runs.
set -euo pipefail
program=$1
if [ "$(id -u)" != 0 ]; then
  echo "skipped: acting as two users (setpriv) takes root" >&2
  exit 77
fi
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_require setpriv flock stat find
[ -x "${E2E_STRANGER_SOCKET:-}" ] || e2e_fail "no stranger: E2E_STRANGER_SOCKET names the stranger_socket tool"

OURS=64011
STRANGER=64012
world=$E2E_TMP/world
chmod 711 "$E2E_TMP"

# Commands run as one of them, in no other group; a stranger of our group.
as_ours=(setpriv --reuid="$OURS" --regid="$OURS" --clear-groups)
as_stranger=(setpriv --reuid="$STRANGER" --regid="$STRANGER" --clear-groups)
as_our_group=(setpriv --reuid="$STRANGER" --regid="$OURS" --clear-groups)

# The name the copies give their lock and socket: the FNV-1a hash of the
# settings folder's path.
meeting_name() {
  local path=$1 hash=$((0xcbf29ce484222325)) i byte
  for ((i = 0; i < ${#path}; i++)); do
    LC_ALL=C printf -v byte '%d' "'${path:i:1}"
    hash=$(((hash ^ byte) * 0x100000001b3))
  done
  printf 'vantorek-%016x' "$hash"
}

# A setup of the table sets these, and plants what it plants in the world.
settings=
runtime=
meeting=
said=
umask=022

# A world of its own for each setup: our home, a temporary folder as /tmp is,
# a folder the stranger owns, one everyone may write in, and no process of
# the setup before.
new_world() {
  local pid
  for pid in "${E2E_PIDS[@]:$desktop}"; do e2e_stop "$pid"; done
  E2E_PIDS=("${E2E_PIDS[@]:0:$desktop}")
  rm -rf "$world"
  mkdir -m 755 "$world"
  mkdir -m 700 "$world/ours" && chown "$OURS:$OURS" "$world/ours"
  mkdir -m 755 "$world/stranger" && chown "$STRANGER:$STRANGER" "$world/stranger"
  mkdir -m 1777 "$world/tmp" "$world/shared"
  settings=$world/ours/.config runtime= meeting= said= umask=022
}

# stranger_listens <path>: the stranger's process listens there and answers
# every start as a running copy would.
stranger_listens() {
  e2e_spawn "${as_stranger[@]}" "$E2E_STRANGER_SOCKET" listen "$1"
  e2e_wait_until "the stranger listens at $1" grep -qx listening "$E2E_LAST_LOG"
}

# Ours: the settings folder's lock and socket taken by the stranger in a
# folder that everyone may write in.
shared_settings() {
  settings=$world/shared meeting=$world/tmp/vantorek-$OURS
  name=$(meeting_name "$settings")
}

setup_stranger_listening_in_shared_settings() {
  shared_settings
  stranger_listens "$settings/$name.socket"
}

setup_stranger_listening_in_our_runtime_folder() {
  runtime=$world/ours/runtime meeting=$world/ours/runtime
  "${as_ours[@]}" mkdir -m 700 "$runtime"
  stranger_listens "$world/stranger/listening"
  # Only root could put it there.
  mv "$world/stranger/listening" "$runtime/$(meeting_name "$settings").socket"
  said="vantorek: a process of another user (uid $STRANGER, process $E2E_LAST_PID) listened at $runtime/$(meeting_name "$settings").socket: this copy runs in its place"
}

setup_stranger_holding_the_lock_in_shared_settings() {
  shared_settings
  e2e_spawn "${as_stranger[@]}" sh -c 'umask 0; exec 9>>"$1"; flock 9; exec sleep 3600' sh "$settings/$name.lock"
  held() { [ -e "$settings/$name.lock" ] && ! flock -n "$settings/$name.lock" true; }
  e2e_wait_until "the stranger holds the lock" held
}

setup_links_at_the_lock_and_socket_in_shared_settings() {
  shared_settings
  mkdir -m 1777 "$world/planted"
  stranger_listens "$world/stranger/listening"
  "${as_stranger[@]}" ln -s "$world/planted/lock" "$settings/$name.lock"
  "${as_stranger[@]}" ln -s "$world/stranger/listening" "$settings/$name.socket"
}

setup_unwritable_runtime_folder() {
  runtime=$world/runtime meeting=$settings
  mkdir -m 755 "$runtime"
}

# A settings path of that many characters.
long_settings() {
  settings=$world/ours/
  settings+=$(printf "%$(($1 - ${#settings}))s" '' | tr ' ' s)
}

# The socket is reached through the folder's descriptor, whose address fits
# whatever the folder's path (an address holds 107 characters at most).
setup_settings_path_of_the_length_a_socket_address_holds() {
  long_settings 107
  meeting=$settings
}

setup_settings_path_longer_than_a_socket_address_holds() {
  long_settings 214
  meeting=$settings
}

# The settings folder others may enter, made before, as on many desktops.
setup_umask_002() {
  umask=002 meeting=$settings
  "${as_ours[@]}" mkdir -m 755 "$settings"
}

# Paths in the world, one a line.
world_tree() { find "$world" | sort; }

# A path as an extended regular expression that matches it alone.
literally() { sed 's/[][\\.*^$+?(){}|]/\\&/g' <<<"$1"; }

# made_outside <before>: what the starts made outside the meeting place, the
# program's own files in the settings folder, and the runtime folder that Qt
# makes in the temporary folder for itself when the session gives none.
made_outside() {
  local place folder qt
  place=$(literally "$meeting") folder=$(literally "$settings") qt=$(literally "$world/tmp/runtime-")
  comm -13 "$1" <(world_tree) |
    grep -vE "^($place|$place/[^/]+|$folder|$folder/Vantorek_[A-Za-z]+\.zq8(-journal)?|$qt[^/]*)\$" || true
}

# How many processes of ours run in this world.
ours_running() {
  local pid count=0
  for pid in $(pgrep -u "$OURS" || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "HOME=$world/ours" && count=$((count + 1))
  done
  echo "$count"
}

# first_start_listens <setup>: the program last run listens in the meeting
# place, as the running copy; it neither ended nor waits for ever.
first_start_listens() {
  local i
  for i in $(seq $((E2E_TIMEOUT * 10))); do
    [ -z "$(find "$meeting" -maxdepth 1 -type s -user "$OURS" 2>/dev/null)" ] || return 0
    kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || {
      e2e_wait_end
      e2e_fail "$1: the first start ended with status $E2E_STATUS, saying: $(cat "$E2E_PROGRAM_LOG")"
    }
    sleep 0.1
  done
  e2e_fail "$1: the first start does not listen in $meeting after ${E2E_TIMEOUT}s"
}

e2e_watch_windows
desktop=${#E2E_PIDS[@]}  # the window manager, its xterm and the window watcher stay

for setup in stranger_listening_in_shared_settings stranger_listening_in_our_runtime_folder \
  stranger_holding_the_lock_in_shared_settings links_at_the_lock_and_socket_in_shared_settings \
  unwritable_runtime_folder settings_path_of_the_length_a_socket_address_holds \
  settings_path_longer_than_a_socket_address_holds umask_002; do
  e2e_log "$setup"
  new_world
  "setup_$setup"
  ours=("${as_ours[@]}" env)
  if [ -n "$runtime" ]; then ours+=(XDG_RUNTIME_DIR="$runtime"); else ours+=(-u XDG_RUNTIME_DIR); fi
  ours+=(HOME="$world/ours" XDG_CONFIG_HOME="$settings" TMPDIR="$world/tmp" sh -c "umask $umask; exec \"\$0\"" "$program")
  world_tree >"$E2E_TMP/before"

  began=$(date +%s%N)
  e2e_run_program "${ours[@]}"
  first_start_listens "$setup"
  took=$((($(date +%s%N) - began) / 1000000))
  [ "$took" -le 5000 ] || e2e_fail "$setup: the first start took $took ms to listen"
  e2e_wait_ready
  first_said=$(grep '^vantorek:' "$E2E_PROGRAM_LOG" || true)
  [ "$first_said" = "$said" ] || e2e_fail "$setup: the first start said: $first_said"

  for file in "$meeting"/*.socket "$meeting"/*.lock; do
    [ -e "$file" ] || continue
    [ "$(stat -c '%a %u' "$file")" = "600 $OURS" ] || e2e_fail "$setup: $file is $(stat -c '%a %u' "$file")"
  done

  began=$(date +%s%N)
  e2e_start_again "${ours[@]}"
  took=$((($(date +%s%N) - began) / 1000000))
  [ "$took" -le 5000 ] || e2e_fail "$setup: the later start took $took ms"
  e2e_wait_map_state "$E2E_LAUNCHER" IsViewable

  if [ "$setup" = umask_002 ]; then
    knocked=$("${as_our_group[@]}" "$E2E_STRANGER_SOCKET" knock "$(find "$meeting" -maxdepth 1 -type s)")
    [ "$knocked" = refused ] || e2e_fail "$setup: a stranger of our group knocked: $knocked"
  fi

  outside=$(made_outside "$E2E_TMP/before")
  [ -z "$outside" ] || e2e_fail "$setup: made outside the meeting place: $outside"
  copies=$(ours_running)
  [ "$copies" = 1 ] || e2e_fail "$setup: $copies processes of ours run"
  e2e_alive
done
