#!/usr/bin/env bash
# One running copy, safely, beside another user who means harm. Our user and
# the stranger are two spare user ids (through setpriv, which takes root: the
# test is skipped otherwise). Our starts see a system of the world's own (a
# mount namespace: /run/user and /tmp are the world's), so that a setup can
# give our user a runtime folder there, or none, whatever the machine has.
# In each hostile setup of the table, our first start runs the program, and a
# later start of ours hands over to it, says so and ends with status 0: no
# start hands over to the stranger, none waits more than 5 s, the copies meet
# in a folder of ours alone where the lock and the socket are mode 0600,
# nothing is made anywhere else (beside the program's own files in the
# settings folder), and one copy runs. Then the stranger, on a system where
# anyone may rename what is in /run/user, swaps our runtime folder for a link
# to a folder of theirs over and over while our starts come: each start hands
# over or says why it does not, none runs as a silent second copy, and
# nothing of ours is made or changed through the link.
set -euo pipefail
program=$1
if [ "$(id -u)" != 0 ]; then
  echo "skipped: acting as two users (setpriv) takes root" >&2
  exit 77
fi
if ! unshare --mount true 2>/dev/null; then
  echo "skipped: a system of the world's own takes a mount namespace, which this machine refuses" >&2
  exit 77
fi
# The world lives outside /tmp, which our starts see replaced by the world's.
export TMPDIR=/var/tmp
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_require setpriv flock stat find unshare nsenter
[ -x "${E2E_STRANGER_SOCKET:-}" ] || e2e_fail "no stranger: E2E_STRANGER_SOCKET names the stranger_socket tool"
[ -x "${E2E_EXCHANGE_PATHS:-}" ] || e2e_fail "no swapper: E2E_EXCHANGE_PATHS names the exchange_paths tool"

OURS=64011
STRANGER=64012
world=$(realpath "$E2E_TMP")/world
chmod 711 "$E2E_TMP"
# Our starts see /tmp replaced by the world's, and the build may lie there
# (a clone in /tmp): they start a copy of the program that lies beside the
# world.
cp -a "$(dirname "$(dirname "$program")")" "$E2E_TMP/Vantorek" || e2e_fail "cannot copy the program beside the world"
program=$E2E_TMP/Vantorek/bin/vantorek

# Commands run as one of them, in no other group; a stranger of our group.
as_ours=(setpriv --reuid="$OURS" --regid="$OURS" --clear-groups)
as_stranger=(setpriv --reuid="$STRANGER" --regid="$STRANGER" --clear-groups)
as_our_group=(setpriv --reuid="$STRANGER" --regid="$OURS" --clear-groups)

# A setup of the table sets these, and plants what it plants in the world.
settings=
session=   # the runtime folder our starts' environment names, if any
meeting=   # where the copies meet, as the test sees it
said=
umask=022
# later_session, when set, is the runtime folder the later start's
# environment names instead (empty: none).

# A world of its own for each setup: our home, the system's folder of
# runtime folders and its temporary folder, a folder the stranger owns, one
# everyone may write in, and no process of the setup before.
new_world() {
  local pid
  for pid in "${E2E_PIDS[@]:$desktop}"; do e2e_stop "$pid"; done
  E2E_PIDS=("${E2E_PIDS[@]:0:$desktop}")
  rm -rf "$world"
  mkdir -m 755 "$world" "$world/users"
  mkdir -m 700 "$world/ours" && chown "$OURS:$OURS" "$world/ours"
  mkdir -m 755 "$world/stranger" && chown "$STRANGER:$STRANGER" "$world/stranger"
  mkdir -m 1777 "$world/tmp" "$world/shared"
  settings=$world/ours/.config session= meeting= said= umask=022
  unset later_session
  enter_world
}

# The system as our starts see it: a mount namespace whose /run/user is the
# world's users folder and whose /tmp is the world's temporary folder, held
# open by a process of its own; our starts enter it.
namespace=
enter_world() {
  e2e_spawn unshare --mount --propagation private sh -c '
    mount -t tmpfs -o mode=755 tmpfs /run && mkdir -m 755 /run/user &&
      mount --bind "$1/users" /run/user && mount --bind "$1/tmp" /tmp && echo ready && exec sleep 3600' sh "$world"
  e2e_wait_until "the world's system is in place" grep -qx ready "$E2E_LAST_LOG"
  namespace=$E2E_LAST_PID
}

# The runtime folder that the system gives our user.
our_runtime_folder() {
  mkdir -m 700 "$world/users/$OURS"
  chown "$OURS:$OURS" "$world/users/$OURS"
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
  name=$(e2e_meeting_name "$settings")
}

setup_stranger_listening_in_shared_settings() {
  shared_settings
  stranger_listens "$settings/$name.socket"
}

setup_stranger_listening_in_our_runtime_folder() {
  our_runtime_folder
  session=/run/user/$OURS meeting=$world/users/$OURS
  name=$(e2e_meeting_name "$settings")
  stranger_listens "$world/stranger/listening"
  # Only root could put it there.
  mv "$world/stranger/listening" "$meeting/$name.socket"
  said="vantorek: a process of another user (uid $STRANGER, process $E2E_LAST_PID) listened at /run/user/$OURS/$name.socket: this copy runs in its place"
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

# The session names a runtime folder we cannot write in, and the system gives
# us none.
setup_session_runtime_folder_we_cannot_write_in() {
  session=$world/runtime meeting=$settings
  mkdir -m 755 "$session"
}

# A start from the desktop, then one from ssh or cron, without the session's
# runtime folder in its environment.
setup_our_runtime_folder_and_a_later_start_without_the_session() {
  our_runtime_folder
  session=/run/user/$OURS meeting=$world/users/$OURS later_session=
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

# ours_env <runtime folder>: our start, in the world's system, with the
# setup's environment, naming that runtime folder (none when empty).
ours_env() {
  ours=(nsenter --target "$namespace" --mount -- "${as_ours[@]}" env -u TMPDIR)
  if [ -n "$1" ]; then ours+=(XDG_RUNTIME_DIR="$1"); else ours+=(-u XDG_RUNTIME_DIR); fi
  ours+=(HOME="$world/ours" XDG_CONFIG_HOME="$settings" sh -c "umask $umask; exec \"\$0\"" "$program")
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
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "HOME=$world/ours" && count=$((count + 1))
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
  session_runtime_folder_we_cannot_write_in our_runtime_folder_and_a_later_start_without_the_session \
  settings_path_of_the_length_a_socket_address_holds settings_path_longer_than_a_socket_address_holds \
  umask_002; do
  e2e_log "$setup"
  new_world
  "setup_$setup"
  world_tree >"$E2E_TMP/before"

  began=$(date +%s%N)
  ours_env "$session"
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
  ours_env "${later_session-$session}"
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

e2e_log "our runtime folder swapped for a link to the stranger's folder as our starts come"
new_world
chmod 777 "$world/users"  # anyone may rename what is in /run/user
our_runtime_folder
session=/run/user/$OURS meeting=$world/users/$OURS
name=$(e2e_meeting_name "$settings")
# A file of ours, linked where a start that went through the link would take
# it for its lock (the stranger may not link to it; root plants it).
decoy=$world/stranger/open
mkdir -m 777 "$decoy" && chown "$STRANGER:$STRANGER" "$decoy"
printf 'precious\n' >"$world/ours/precious"
chmod 644 "$world/ours/precious" && chown "$OURS:$OURS" "$world/ours/precious"
ln "$world/ours/precious" "$decoy/$name.lock"
"${as_stranger[@]}" ln -s "$decoy" "$world/users/$OURS.swapped"
ours_env "$session"
e2e_start_program "${ours[@]}"
first_start_listens "swapped runtime folder"
e2e_spawn "${as_stranger[@]}" "$E2E_EXCHANGE_PATHS" "$world/users/$OURS" "$world/users/$OURS.swapped"
swapper=$E2E_LAST_PID
e2e_wait_until "the stranger swaps our runtime folder" grep -qx exchanging "$E2E_LAST_LOG"

# A start has done its part once it has ended or said something: one that
# runs on without a word is a second copy nobody hears of.
start_settled() { ! kill -0 "$1" 2>/dev/null || grep -q '^vantorek:' "$2"; }
handed_over=0 loud=0 starts=${#E2E_PIDS[@]}
for _ in $(seq 20); do
  e2e_spawn "${ours[@]}"
  start=$E2E_LAST_PID log=$E2E_LAST_LOG
  e2e_poll "$E2E_TIMEOUT" start_settled "$start" "$log" ||
    e2e_fail "a start ran as a second copy, saying nothing: $(cat "$log")"
  line=$(grep '^vantorek:' "$log" || true)
  if [ "$line" = "$E2E_HANDED_OVER" ]; then
    status=0
    wait "$start" || status=$?
    [ "$status" = 0 ] || e2e_fail "a start that handed over ended with status $status"
    handed_over=$((handed_over + 1))
  else
    [ -n "$line" ] || e2e_fail "a start ended without a word: $(cat "$log")"
    loud=$((loud + 1))
  fi
done
e2e_stop "$swapper"
e2e_alive
e2e_log "with the swapper: $handed_over starts handed over, $loud said why not"
# The starts that said why not run on their own; Qt in them makes the
# runtime folder their environment names whenever it finds none, which would
# take the place of ours as it is put back.
for pid in "${E2E_PIDS[@]:$starts}"; do e2e_stop "$pid"; done
if [ -L "$world/users/$OURS" ]; then  # left swapped
  rm "$world/users/$OURS"
  mv -T "$world/users/$OURS.swapped" "$world/users/$OURS"
fi
made=$(find "$decoy" -mindepth 1 ! -path "$decoy/$name.lock")
[ -z "$made" ] || e2e_fail "made through the link: $made"
[ "$(stat -c '%a %h' "$world/ours/precious") $(cat "$world/ours/precious")" = "644 2 precious" ] ||
  e2e_fail "the file of ours linked as a lock was changed: $(stat -c '%a %h' "$world/ours/precious") $(cat "$world/ours/precious")"
e2e_start_again "${ours[@]}"
e2e_alive
