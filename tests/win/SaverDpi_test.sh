#!/usr/bin/env bash
# The real glimtuck.scr /s under Wine told that its monitor's density went from 96 to 192 DPI
# (WM_DPICHANGED): it keeps covering the screen and lays itself out at the new density, the
# maker's name in a box of the same twips in the same corner, so twice as wide and high; told of
# densities no monitor has, it keeps its own; a key still ends it.
# Usage: SaverDpi_test.sh SCR XPROBE DPI_PROBE_EXE
set -uo pipefail
. "$(dirname "$0")/common.sh"
scr=$1
probe=$2
dpiProbe=$3
read -r width height < <("$probe" size)

# White glyphs: no pixel near the name's dark green but the name's own.
wine reg delete "$key" /f >/dev/null 2>&1
store ObjectTint 16
# The name's dark green pixels in a part of the screen.
name_in() { "$probe" count "$1" "$2" "$3" "$4" 0 64 0 40; }
# Waits until the name shows more than a few pixels in that part.
name_shows() {
  for _ in $(seq 100); do
    [ "$(name_in "$@")" -gt 10 ] && return 0
    sleep 0.1
  done
  return 1
}

wine start /wait /unix "$scr" /s &
saver=$!
"$probe" wait-cover 15000 || fail "no window covers the screen"
# The name's box is 1695 x 255 twips: 113 x 17 pixels at 96 DPI, 226 x 34 at 192.
name_shows $((width - 113)) $((height - 17)) 113 17 || fail "no name in the corner at 96 DPI"
[ "$(name_in $((width - 226)) $((height - 34)) 113 34)" -eq 0 ] ||
  fail "the name reaches beyond its box at 96 DPI"

wine "$dpiProbe" Glimtuck 192 || fail "the saver took no WM_DPICHANGED"
name_shows $((width - 226)) $((height - 34)) 113 34 ||
  fail "the name stays in its 96 DPI box at 192 DPI"
"$probe" wait-cover 1000 || fail "the window no longer covers the screen"
kill -0 "$saver" 2>/dev/null || fail "the saver ended at the new density"

# Densities no monitor has are answered and left aside: the name stays in its 192 DPI box, and
# a density a monitor has is still taken after them (120 DPI: 141 x 21 pixels).
for absurd in 10000 20000 65535 0 20; do
  wine "$dpiProbe" Glimtuck "$absurd" ||
    fail "the saver did not answer WM_DPICHANGED for $absurd DPI"
done
name_shows $((width - 226)) $((height - 34)) 113 34 ||
  fail "the name left its 192 DPI box after densities no monitor has"
wine "$dpiProbe" Glimtuck 120 || fail "the saver took no WM_DPICHANGED for 120 DPI"
name_shows $((width - 141)) $((height - 21)) 141 21 || fail "no name in its 120 DPI box"
[ "$(name_in $((width - 226)) $((height - 34)) 226 13)" -eq 0 ] ||
  fail "the name stays in its 192 DPI box at 120 DPI"
"$probe" wait-cover 1000 || fail "the window no longer covers the screen at 120 DPI"

"$probe" key a
for _ in $(seq 50); do kill -0 "$saver" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$saver" 2>/dev/null; then
  fail "a key did not end the saver"
  kill "$saver"
fi
wait "$saver"
wine reg delete "$key" /f >/dev/null 2>&1

[ "$failures" -eq 0 ] && echo "saver at a new density: all passed"
exit $((failures > 0))
