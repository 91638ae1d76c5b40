#!/usr/bin/env bash
# A hostile Applications folder: 10,000 bundles in 500 folders, two links that
# point at each other, a link to the folder itself, named pipes, dangling
# links, a locked folder (root reads it all the same), and names with quotes,
# a line break and bytes that are not UTF-8. Start-up still ends in good time
# with the window hidden, the scan reaches the last folder, every odd name can
# be found and launched, and a search over all the bundles lists them.
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup
apps="$HOME/Applications"

mkdir -p "$apps"/Group{001..500}/Tool{01..20}.app
mkfifo "$apps/Group001/Pipe.app" "$apps/AAD Pipe" "$apps/AAE Pipe.app"
ln -s "AAB Loop" "$apps/AAA Loop"
ln -s "AAA Loop" "$apps/AAB Loop"
ln -s . "$apps/AAC Self"
ln -s /nowhere "$apps/AAG Dangling"
ln -s /nowhere "$apps/AAH Gone.app"
mkdir -p "$apps/AAF Locked/Hidden.app" "$apps/AAF Locked/Hidden Too.app"
chmod 000 "$apps/AAF Locked"
echo notes >"$apps/readme.txt"
odd=("It's \"Quoted\"" "Line"$'\n'"Break" "Bad"$'\xff\xfe'"Zulu")
for name in "${odd[@]}"; do make_bundle "$apps/Odd Names/$name.app"; done
make_bundle "$apps/Zebra Top.app"
make_bundle "$apps/Zz Last/Needle.app"
make_bundle "$apps/Zz Last/Other.app"

e2e_run_program "$program"
e2e_wait_ready 30
e2e_alive

# The last folder in name order, past everything above.
e2e_launch needle Needle
e2e_launch Quoted "${odd[0]}"
e2e_launch Break "${odd[1]}"
e2e_launch Zulu "${odd[2]}"
cache=$(e2e_cache_file)
for name in "${odd[@]}"; do
  [ "$(e2e_sql "$cache" "SELECT app_path FROM csh_app_main WHERE app_name = '${name//\'/\'\'}'")" = "$apps/Odd Names/$name.app" ] ||
    e2e_fail "no record of $(printf '%q' "$name")"
done

# Through the link to itself the folder is entered once: its bundle is there
# twice, under two paths.
e2e_show_launcher
e2e_type zebra
e2e_key Return
e2e_wait_until "the link to the folder itself lists its bundle twice" \
  e2e_shows_text "$E2E_LAUNCHER" 155x131+18+117 "Zebra Top Zebra Top"
e2e_key Escape
e2e_wait_map_state "$E2E_LAUNCHER" IsUnMapped

# Every bundle of the 500 folders matches.
e2e_show_launcher
e2e_type tool
e2e_key Return
e2e_wait_until "the matches list starts with the first bundle" e2e_shows_text "$E2E_LAUNCHER" 155x20+18+117 "Tool01"
e2e_alive
