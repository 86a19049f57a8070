#!/usr/bin/env bash
# The real glimtuck.scr running as the screensaver under Wine, seen and driven from X: the red
# back colour over the whole screen, moving glyphs, the maker's name, the hidden pointer, the
# exit rules with real input, preview showing nothing, and the desktop copy as the backdrop.
set -uo pipefail
. "$(dirname "$0")/common.sh"
scr=$1
probe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
read -r width height < <("$probe" size)
total=$((width * height))
# What the first paint shows: the red back colour over nine tenths of the screen, or the maker's
# name in its corner over the desktop copy kept in $work/root (which an unpainted window would
# show as well).
red_shown() { [ "$("$probe" count 0 0 "$width" "$height" 255 0 0 0)" -gt $((total * 9 / 10)) ]; }
name_shown() { [ "$("$probe" count $((width - 120)) $((height - 17)) 120 17 0 64 0 60)" -gt 20 ]; }
desktop_shown() {
  name_shown &&
    [ "$("$probe" same 0 0 "$width" "$height" "$work/root")" -gt $((total * 98 / 100)) ]
}

# Starts the saver in the background and waits until its window covers the screen and shows
# what the condition looks for.
start_saver() {  # name, condition
  wine start /wait /unix "$scr" /s &
  saver=$!
  "$probe" wait-cover 15000 || fail "$1: no window covers the screen"
  within 15 "$2" || fail "$1: the first paint did not come"
}
# The saver has drawn two frames more since now, so its loop has gone round with whatever
# input came before in its queue.
saver_went_on() { "$probe" changes 2 15000 || fail "$1: the saver drew nothing more"; }
# Expects the saver alive or ended with status 0 after what was done.
expect_alive() { kill -0 "$saver" 2>/dev/null || fail "$1: the saver ended"; }
saver_gone() { ! kill -0 "$saver" 2>/dev/null; }
expect_ended() {
  within 10 saver_gone
  if kill -0 "$saver" 2>/dev/null; then
    fail "$1: the saver did not end"
    kill "$saver"
  fi
  wait "$saver"
  local status=$?
  [ "$status" -eq 0 ] || fail "$1: ended with $status, not 0"
}

# Preview maps no window and ends with 0.
before=$("$probe" toplevels)
wine start /wait /unix "$scr" /p 1234
[ $? -eq 0 ] || fail "/p 1234 did not end with 0"
[ "$("$probe" toplevels)" -eq "$before" ] || fail "/p 1234 left a window mapped"

store RGBColorR 255
store RGBColorG 0
store RGBColorB 0
pointer_before=$("$probe" cursor)
start_saver "red" red_shown
red=$("$probe" count 0 0 "$width" "$height" 255 0 0 0)
# Everything but the glyphs and the name is pure red.
[ "$red" -gt $((total * 9 / 10)) ] || fail "only $red of $total pixels are red"
[ "$red" -lt "$total" ] || fail "no glyph and no name on the screen"
name_shown || fail "the maker's name is not in the corner"
"$probe" changes 1 15000 || fail "the glyphs do not move"
[ "$pointer_before" -gt 0 ] || fail "no pointer to hide before the start"
[ "$("$probe" cursor)" -eq 0 ] || fail "the pointer shows over the saver"
"$probe" key Shift_L
saver_went_on "Shift"
expect_alive "Shift"
"$probe" key a
expect_ended "a letter"
[ "$("$probe" cursor)" -gt 0 ] || fail "the pointer stays hidden after the end"

# The sixth real movement ends it, as on Linux: the message Wine sends of its own when the
# window appears reports no movement and does not count.
start_saver "motions" red_shown
saver_went_on "motions"
"$probe" motions 5 60
saver_went_on "five motions"
expect_alive "five motions"
"$probe" motions 1 60
expect_ended "the sixth motion"

start_saver "button" red_shown
"$probe" click 3
expect_ended "a button release"

# The desktop copy as the backdrop, pixel for pixel where no glyph lies: the pattern the
# test's X root is tiled with shows through.
wine reg delete "$key" /f >/dev/null
store DesktopBackground 1
store NumberOfObjects 1
store ObjectSize 8
"$probe" save 0 0 "$width" "$height" "$work/root"
start_saver "desktop" desktop_shown
same=$("$probe" same 0 0 "$width" "$height" "$work/root")
[ "$same" -gt $((total * 98 / 100)) ] || fail "only $same of $total pixels show the desktop"
"$probe" key Escape
expect_ended "Escape"
wine reg delete 'HKCU\Software\Glimtuck' /f >/dev/null

[ "$failures" -eq 0 ] && echo "glimtuck.scr /s: all passed"
exit $((failures > 0))
