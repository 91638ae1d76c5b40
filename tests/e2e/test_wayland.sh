#!/usr/bin/env bash
# A Wayland desktop: a Wayland compositor runs beside the X server
# (XWayland), the session says it is Wayland, and no Qt platform is named.
# The program runs through the X server all the same: it starts and hides,
# Super+Return shows the launcher window on X at its place, and launching by
# name works.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_require weston
make_bundle "$HOME/Applications/Calculator.app"

# A headless compositor with a socket of its own in this test's runtime folder.
socket="wayland-vantorek-$$"
e2e_spawn weston --backend=headless-backend.so --socket="$socket" --idle-time=0
e2e_wait_until "the Wayland compositor listens" test -S "$XDG_RUNTIME_DIR/$socket"
unset QT_QPA_PLATFORM
export XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=$socket

e2e_start_program "$program"
e2e_show_launcher
[ "$(e2e_launcher_place)" = 404,262 ] || e2e_fail "the launcher window is at $(e2e_launcher_place), not 404,262"
e2e_launch calc Calculator
e2e_alive
