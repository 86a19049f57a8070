#!/usr/bin/env bash
# The real glimtuck.scr /c:1234 under Wine, seen and driven through the X server: caption,
# client size and the gradient's pixels read back from the screen, clicks and keys sent with
# XTest (all through xprobe), the nine values read back from the registry with wine reg.
# The dialog asked for by a window of the test's own, /c:HWND as Screen Saver Settings asks:
# owned by that window and centred on it, read back through Win32 (OwnerProbe).
# Usage: Dialog_test.sh SCR XPROBE KEYACCESS_EXE ARTIFACT_DIR OWNER_PROBE_EXE
set -uo pipefail
. "$(dirname "$0")/common.sh"
scr=$1
xprobe=$2
keyAccess=$3
artifacts=$4
ownerProbe=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/glimtuck-dialog.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"

# Client-area places at 96 DPI (15 twips to the pixel), from the control table.
gradientX=18 gradientY=130  # the image inside GradientPicture's 2-pixel sunken border
okX=408 okY=236 cancelX=480 cancelY=236 defaultX=336 defaultY=236
noticeX=250 noticeY=30
currentColourX=76 currentColourY=88  # inside CurrentColorPicture
# HScroll1 (160..209 by 128..145) and HScroll4 (232..289 by 224..241) with 17-pixel arrows.
bar1RightArrowX=201 bar1Y=136 bar4TroughX=252 bar4Y=232


find_dialog() {
  window=$("$xprobe" find '^  \.\.\.::: Glimtuck Settings :::\.\.\.$')
}
# The client area is found by the gradient's row-31 colour at its column 0, once it is painted.
find_gradient() {
  eval "$("$xprobe" geometry "$window")" || return 1  # X Y WIDTH HEIGHT
  local at
  at=$("$xprobe" locate 254,0,102 "$X" "$Y" "$WIDTH" "$HEIGHT") || return 1
  read -r gx gy <<<"$at"
  clientX=$((gx - gradientX)) clientY=$((gy - gradientY - 31))
}

# Starts the dialog and finds its window and client origin (clientX, clientY on the screen).
open_dialog() {
  wine "$scr" /c:1234 2>"$work/stderr" &
  pid=$!
  window=
  within 30 find_dialog || { fail "no dialog window appeared"; return 1; }
  within 30 find_gradient || { fail "gradient not found on the screen"; return 1; }
}

# The input goes out in order and Wine takes it in order: what a click or key did shows in
# what the test waits for next, never after a fixed pause.
click() {  # client x, y, button
  "$xprobe" move $((clientX + $1)) $((clientY + $2)) click "${3:-1}"
}
press() { "$xprobe" move $((clientX + noticeX)) $((clientY + noticeY)) key "$1"; }
# True when the colour of CurrentColorPicture is "R G B".
current_colour_is() {
  [ "$("$xprobe" pixels "$((clientX + currentColourX)),$((clientY + currentColourY))")" = "$1" ]
}

gone() { ! kill -0 "$pid" 2>/dev/null; }
# True when the program ended within ten seconds.
ended() { within 10 gone && { wait "$pid"; return 0; }; }
finish() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }

# --- What the screen shows -------------------------------------------------------------------
clear_store
if open_dialog; then
  name=$("$xprobe" name "$window")
  [ "$name" = "  ...::: Glimtuck Settings :::..." ] || fail "caption is \"$name\""
  # Wine draws the frame: equal borders left, right and below, the caption above.
  border=$((clientX - X))
  clientW=$((WIDTH - 2 * border)) clientH=$((Y + HEIGHT - border - clientY))
  [ "$clientW" -eq 525 ] && [ "$clientH" -eq 262 ] ||
    fail "client area ${clientW} x ${clientH}, not 525 x 262"
  # The reference pixels of the gradient, exact: row, then columns 0, 32, 73, 114.
  points=() expected=()
  while read -r row c0 c32 c73 c114; do
    col=0
    for c in "$c0" "$c32" "$c73" "$c114"; do
      case $col in 0) x=0 ;; 1) x=32 ;; 2) x=73 ;; 3) x=114 ;; esac
      points+=("$((clientX + gradientX + x)),$((clientY + gradientY + row))")
      expected+=("${c//,/ }")
      col=$((col + 1))
    done
  done <<'EOF'
0 0,0,0 0,0,0 0,0,0 0,0,0
1 5,3,4 3,3,5 3,5,3 5,3,3
5 33,9,19 10,9,33 9,33,10 33,9,9
10 71,11,35 12,11,71 11,71,12 71,11,11
15 114,10,52 12,10,114 10,114,12 114,10,10
20 158,6,67 10,6,158 6,158,10 158,6,6
25 204,2,83 7,2,204 2,204,7 204,2,2
31 254,0,102 6,0,254 0,254,6 254,0,0
35 255,33,122 38,33,255 33,255,38 255,33,33
40 252,78,148 82,78,252 78,252,82 252,78,78
45 248,122,172 125,122,248 122,248,125 248,122,122
50 245,167,198 169,167,245 167,245,169 245,167,167
55 246,206,222 207,206,246 206,246,207 246,206,206
60 252,242,246 242,242,252 242,252,242 252,242,242
61 255,255,255 255,255,255 255,255,255 255,255,255
EOF
  mapfile -t seen < <("$xprobe" pixels "${points[@]}")
  for i in "${!points[@]}"; do
    [ "${seen[$i]:-}" = "${expected[$i]}" ] ||
      fail "gradient pixel at ${points[$i]}: ${seen[$i]:-none}, not ${expected[$i]}"
  done
  "$xprobe" shot "$artifacts/windows-settings-dialog.png" "$X" "$Y" "$WIDTH" "$HEIGHT" ||
    fail "no screenshot"
  # Esc leaves without writing.
  press Escape
  ended || fail "Esc did not end the program"
  wine reg query "$key" >/dev/null 2>&1 && fail "Esc wrote the settings"
fi
finish

# --- Cancel and the close box write nothing --------------------------------------------------
for way in cancel closebox; do
  clear_store
  open_dialog || { finish; continue; }
  if [ "$way" = cancel ]; then
    click "$cancelX" "$cancelY"
  else
    # Wine's close box: the caption's last button, inside the right border.
    "$xprobe" move $((X + WIDTH - border - 9)) $((Y + (clientY - Y) / 2)) click 1
  fi
  ended || fail "$way did not end the program"
  wine reg query "$key" >/dev/null 2>&1 && fail "$way wrote the settings"
  finish
done

# --- A pick on the gradient, then OK -----------------------------------------------------------
clear_store
if open_dialog; then
  click $((gradientX + 0)) $((gradientY + 31))
  within 10 current_colour_is "254 0 102" || fail "the pick did not show as the current colour"
  click "$okX" "$okY"
  ended || fail "OK did not end the program"
  got="$(value RGBColorR) $(value RGBColorG) $(value RGBColorB)"
  [ "$got" = "254 0 102" ] || fail "picked colour stored as \"$got\", not 254 0 102"
  got="$(value DesktopBackground) $(value ObjectTint) $(value JumpSpeed) $(value OverallSpeed)"
  got+=" $(value ObjectSize) $(value NumberOfObjects)"
  [ "$got" = "0 0 20 950 30 100" ] || fail "the other six stored as \"$got\""
  # A later /s shows the picked colour as its back colour: most of a grid of points away from
  # the few glyphs, none of them the default's dark red.
  wine start /wait /unix "$scr" /s &
  pid=$!
  saver=
  find_saver() {
    saver=$("$xprobe" find-shown '^Glimtuck$')
  }
  if ! within 30 find_saver; then
    fail "/s after the pick showed no saver window"
  else
    read -r screenW screenH < <("$xprobe" size)
    points=()
    for gy in 1 3 5 7; do
      for gx in 1 3 5 7 9; do points+=("$((screenW * gx / 10)),$((screenH * gy / 8))"); done
    done
    picked_shown() {
      picked=$("$xprobe" pixels "${points[@]}" | grep -cx '254 0 102')
      [ "$picked" -gt $((${#points[@]} / 2)) ]
    }
    within 10 picked_shown ||
      fail "/s shows the picked colour at $picked of ${#points[@]} points: $("$xprobe" pixels "${points[0]}")"
    "$xprobe" key a
    ended || fail "/s after the pick did not end on a key"
  fi
fi
finish

# --- Default, then OK ----------------------------------------------------------------------------
clear_store
for pair in DesktopBackground=1 ObjectTint=16 JumpSpeed=3 OverallSpeed=4 ObjectSize=5 \
  NumberOfObjects=6 RGBColorR=1 RGBColorG=2 RGBColorB=3; do
  store "${pair%%=*}" "${pair#*=}"
done
if open_dialog; then
  within 10 current_colour_is "1 2 3" || fail "the stored colour is not the current colour"
  click "$defaultX" "$defaultY"
  within 10 current_colour_is "128 0 0" || fail "Default did not show the default colour"
  click "$okX" "$okY"
  ended || fail "OK after Default did not end the program"
  got=""
  for k in DesktopBackground ObjectTint JumpSpeed OverallSpeed ObjectSize NumberOfObjects \
    RGBColorR RGBColorG RGBColorB; do
    got+="$(value $k) "
  done
  [ "$got" = "0 0 20 950 30 100 128 0 0 " ] || fail "Default then OK stored \"$got\""
fi
finish

# --- A bar's arrow moves it by 1, its trough by 10; Enter in the notice box saves ----------------
clear_store
store NumberOfObjects 1
if open_dialog; then
  click "$bar1RightArrowX" "$bar1Y"
  # Left of HScroll4's thumb, which stands near the right end at 950.
  click "$bar4TroughX" "$bar4Y"
  click "$noticeX" "$noticeY"
  press Return
  ended || fail "Enter in the notice box did not end the program"
  got=$(value NumberOfObjects)
  [ "$got" = 2 ] || fail "1 and a click on the right arrow stored \"$got\", not 2"
  got=$(value OverallSpeed)
  [ "$got" = 940 ] || fail "950 and a click in the trough stored \"$got\", not 940"
fi
finish

# --- A refused save keeps the dialog open, says where, and keeps the old values -------------------
clear_store
store JumpSpeed 7
wine "$keyAccess" readonly || fail "could not make the settings key read-only"
find_box() {
  box=$("$xprobe" find '^Glimtuck Settings$')
}
no_box() { ! find_box; }
if open_dialog; then
  click "$defaultX" "$defaultY"
  click "$okX" "$okY"
  within 10 find_box || fail "no message box after a refused save"
  kill -0 "$pid" 2>/dev/null || fail "the dialog ended after a refused save"
  grep -q 'could not be saved to HKEY_CURRENT_USER\\Software\\Glimtuck\\Settings' \
    "$work/stderr" || fail "the key is not named: $(cat "$work/stderr")"
  [ "$(value JumpSpeed)" = 7 ] || fail "the old JumpSpeed is gone: $(value JumpSpeed)"
  # Dismissed, the dialog is still there; once the key can be written, OK saves.
  if [ -n "$box" ]; then
    # The new box has the focus: Return goes to it.
    "$xprobe" key Return
    within 10 no_box || fail "the message box stayed after Return"
  fi
  kill -0 "$pid" 2>/dev/null || fail "the dialog ended with the message"
  wine "$keyAccess" full || fail "could not give the key back"
  click "$okX" "$okY"
  ended || fail "OK after the key came back did not end the program"
  [ "$(value JumpSpeed)" = 20 ] || fail "the retried save stored JumpSpeed $(value JumpSpeed)"
fi
finish
wine "$keyAccess" full >/dev/null 2>&1
clear_store

# --- Owned by the window that asks for it, and centred on it ----------------------------------
scrPath=$(wine winepath -w "$scr" 2>/dev/null | tr -d '\r')
caption='  ...::: Glimtuck Settings :::...'
if out=$(wine "$ownerProbe" "$scrPath" "$caption" | tr -d '\r'); then
  grep -qx 'owner mine' <<<"$out" || fail "the asking window does not own the dialog: $out"
  grep -qx 'exit 0' <<<"$out" || fail "the owned dialog did not end with 0 on close: $out"
  read -r _ wl wt wr wb < <(grep '^window ' <<<"$out")
  read -r _ dl dt dr db < <(grep '^dialog ' <<<"$out")
  # Centre to centre, within the pixel an odd difference in size leaves.
  dx=$(((dl + dr) - (wl + wr))) dy=$(((dt + db) - (wt + wb)))
  [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] ||
    fail "the dialog $dl,$dt-$dr,$db is not centred on its owner $wl,$wt-$wr,$wb"
else
  fail "the dialog asked for by a window did not come and go: $out"
fi
# Without a window, a hidden one of the program's own owns it.
if out=$(wine "$ownerProbe" "$scrPath" "$caption" /c | tr -d '\r'); then
  grep -qx 'owner hidden' <<<"$out" || fail "\"/c\" alone: the dialog's owner is not hidden: $out"
else
  fail "the dialog of \"/c\" did not come and go: $out"
fi
clear_store

[ "$failures" -eq 0 ] && echo "settings dialog: all passed"
exit $((failures > 0))
