#!/usr/bin/env bash
# The launch overlay over a grey screen, with no compositor.
#
# On screens of 1, 1.5 and 2 pixels per point (QT_SCALE_FACTOR) it draws
# whole: its box halves the grey, the grey shows at the box's rounded corner
# and in the clear strip on its right, and white letters stand where the text
# is. The launcher window is cut to its outline at each scale: the screen
# shows at its corner.
#
# An overlay shown right after another (Return pressed again during the wait
# of a search with no match) over the launcher window: its box is as dark as
# the first's, not darker for the first one still in its picture of the
# screen beneath.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
make_bundle "$HOME/Applications/Calculator.app"
e2e_paint_root '#808080'
shot="$E2E_TMP/screen.png"

# grey_at <x> <y> <level>: the screenshot's pixel there is grey of that level
# (0-255), give or take 3.
grey_at() {
  e2e_pixel "$shot" "$1" "$2" | awk -F, -v level="$3" '{
    for (i = 1; i <= 3; i++) if ($i < level - 3 || $i > level + 3) exit 1 }'
}

# ---- At every scale ---------------------------------------------------------
for scale in 1 1.5 2; do
  e2e_log "scale $scale"
  # px <points>: the pixels they make at this scale, rounded as Qt rounds.
  px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
  # box <x> <y> <width> <height>, in points from the overlay's top left: a
  # crop geometry of the screenshot.
  box() { printf '%sx%s+%s+%s' "$(px "$3")" "$(px "$4")" $((ox + $(px "$1"))) $((oy + $(px "$2"))); }

  QT_SCALE_FACTOR=$scale E2E_LAUNCHER_SIZE="$(px 473)x$(px 276)" e2e_start_program "$program"
  e2e_show_launcher
  read -r lx ly < <(xwininfo -id "$E2E_LAUNCHER" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')
  outlined() {
    e2e_screenshot "$shot"
    grey_at $((lx + 1)) $((ly + 1)) 128 && ! grey_at $((lx + $(px 236))) $((ly + $(px 138))) 128
  }
  e2e_wait_until "scale $scale: the launcher window is cut to its outline" outlined

  mark=$(e2e_event_mark)
  e2e_type calc
  e2e_key Return
  line=$(e2e_wait_event "$mark" "^(Create|Configure)Notify 0x[0-9a-f]+ [0-9]+,[0-9]+ $(px 398)x$(px 100)\$")
  read -r _ overlay place _ <<<"$line"
  ox=${place%,*} oy=${place#*,}
  e2e_wait_event "$mark" "^MapNotify $overlay\$" >/dev/null
  # The box is 378 points wide, 100 high, its corners rounded by 10; the
  # text's letters stand between 30 and 68 points down, from 20 across.
  drawn() {
    e2e_screenshot "$shot"
    [ "$(e2e_fraction "$shot" "$(box 30 84 318 10)" 'abs(r-0.25)<0.02&&abs(g-0.25)<0.02&&abs(b-0.25)<0.02')" = 1 ] &&
      grey_at $((ox + $(px 1))) $((oy + $(px 1))) 128 &&
      [ "$(e2e_fraction "$shot" "$(box 381 5 15 90)" 'abs(r-0.502)<0.01&&abs(g-0.502)<0.01&&abs(b-0.502)<0.01')" = 1 ] &&
      e2e_more "$(e2e_fraction "$shot" "$(box 20 30 340 38)" 'r>0.9&&g>0.9&&b>0.9')" 0.05
  }
  e2e_wait_until "scale $scale: the overlay draws whole" drawn
  e2e_wait_gone "$mark" "$overlay"
  e2e_stop "$E2E_PROGRAM_PID"
done

# ---- One overlay right after another -----------------------------------------
printf '<pPosition>BOTTOM</pPosition>\n<pHotKeyChoice>0</pHotKeyChoice>\n' >"$XDG_CONFIG_HOME/Vantorek_Prefs.zq8"
e2e_start_program "$program"
e2e_show_launcher
# Inside the box, below the text, over the launcher window (404,500 on).
over_launcher=80x6+460+742
box_level() {
  e2e_screenshot "$shot"
  convert "$shot" -crop "$over_launcher" +repage -format '%[fx:mean]' info: || e2e_fail "cannot measure $shot"
}
covered() { e2e_more 0.8 "$(box_level)"; }

mark=$(e2e_event_mark)
e2e_type qqq
e2e_key Return
read -r first _ < <(e2e_wait_overlay "$mark")
e2e_wait_until "the first overlay shows over the launcher window" covered
level=$(box_level)
mark=$(e2e_event_mark)
e2e_key Return  # held back during the wait, searched again once the first overlay has gone
e2e_wait_gone "$mark" "$first"
read -r second _ < <(e2e_wait_overlay "$mark")
e2e_wait_until "the second overlay shows over the launcher window" covered
again=$(box_level)
awk -v a="$level" -v b="$again" 'BEGIN { exit !(a - b < 0.02 && b - a < 0.02) }' ||
  e2e_fail "the second overlay's box is $again bright over the launcher window, the first's $level"
e2e_wait_gone "$mark" "$second"
e2e_alive
