#!/usr/bin/env bash
# The real glimtuck.scr /c:1234 under Wine at 144 and at 96 DPI (LogPixels in the test's prefix),
# seen and driven through the X server (xprobe): every scroll bar's thumb found on the screen,
# dragged with XTest input and its value read back from the registry after OK; the gradient
# enlarged by nearest neighbour, its reference pixels and corners read from the screen, and a pick
# taking the colour shown; the dialog laid out anew when told its density changed (WM_DPICHANGED), and left
# as it is when told of densities no monitor has.
# Usage: DialogDpi_test.sh SCR XPROBE DPI_PROBE_EXE ARTIFACT_DIR
set -uo pipefail
. "$(dirname "$0")/common.sh"
scr=$1
xprobe=$2
dpiProbe=$3
artifacts=$4
desktop='HKCU\Control Panel\Desktop'
caption='  ...::: Glimtuck Settings :::...'
work=$(mktemp -d "${TMPDIR:-/tmp}/glimtuck-dialog-dpi.XXXXXX")
# The prefix is shared with the tests after this one: its density goes back to the default.
trap 'wine reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1; rm -rf "$work"' EXIT
mkdir -p "$artifacts"

# Wine reads the density when a program starts.
set_dpi() { wine reg add "$desktop" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null; }

# What the screen shows, its pixels read through xprobe:
#   gradient X Y W H        "x y width height" of the gradient's image in that area
#   check-gradient X Y W H  each way the image at X Y (W x H on the screen) is not the gradient
#                           image enlarged by nearest neighbour; nothing when it is
#   block X Y W H COL ROW   "x y" of the last screen pixel of the block showing image pixel
#                           (COL, ROW)
#   thumb X Y W H           the middle column of the thumb of the scroll bar at X Y, W x H
cat >"$work/look.py" <<'EOF'
import subprocess
import sys

REFERENCE = {  # row: colours at columns 0, 32, 73, 114
    0: [(0, 0, 0)] * 4,
    1: [(5, 3, 4), (3, 3, 5), (3, 5, 3), (5, 3, 3)],
    10: [(71, 11, 35), (12, 11, 71), (11, 71, 12), (71, 11, 11)],
    31: [(254, 0, 102), (6, 0, 254), (0, 254, 6), (254, 0, 0)],
    50: [(245, 167, 198), (169, 167, 245), (167, 245, 169), (245, 167, 167)],
    61: [(255, 255, 255)] * 4,
}
COLUMNS = [0, 32, 73, 114]


def area(args):
    x, y, w, h = (int(v) for v in args[:4])
    ppm = subprocess.run([sys.argv[1], "ppm", str(x), str(y), str(w), str(h)], check=True,
                         stdout=subprocess.PIPE).stdout
    # "P6\nW H\n255\n", then three bytes a pixel.
    at = 0
    for _ in range(3):
        at = ppm.index(b"\n", at) + 1
    data = ppm[at:]
    return x, y, [[tuple(data[3 * (j * w + i):3 * (j * w + i) + 3]) for i in range(w)]
                  for j in range(h)]


def runs(lines):
    """Where each run of equal neighbouring lines starts, and its length."""
    starts = [0] + [i for i in range(1, len(lines)) if lines[i] != lines[i - 1]]
    return [(s, e - s) for s, e in zip(starts, starts[1:] + [len(lines)])]


def blocks(x, y, w, h):
    _, _, rows = area([x, y, w, h])
    columns = [tuple(r[i] for r in rows) for i in range(w)]
    return rows, runs(columns), runs(rows)


def main(command, args):
    if command == "gradient":
        x, y, rows = area(args)
        # Column 0 of row 31 first, then up that column to the border, then along the black top
        # row, then down to the bottom border.
        found = [(i, j) for j, row in enumerate(rows) for i, p in enumerate(row)
                 if p == (254, 0, 102)]
        if not found:
            return 1
        i, j = found[0]
        border = rows[j][i - 1]
        top = j
        while top > 0 and rows[top - 1][i] != border:
            top -= 1
        right = i
        while right + 1 < len(rows[top]) and rows[top][right + 1] == (0, 0, 0):
            right += 1
        bottomBorder = rows[top][right + 1]
        bottom = top
        while bottom + 1 < len(rows) and rows[bottom + 1][i] != bottomBorder:
            bottom += 1
        print(x + i, y + top, right - i + 1, bottom - top + 1)
        return 0
    if command == "check-gradient":
        x, y, w, h = (int(v) for v in args)
        rows, across, down = blocks(x, y, w, h)
        if len(across) != 115 or len(down) != 62:
            print("%d columns and %d rows of the image shown, not 115 and 62" %
                  (len(across), len(down)))
            return 0
        # Nearest neighbour: one or two screen pixels for each image pixel at 144 DPI.
        for name, lines in (("column", across), ("row", down)):
            for k, (_, n) in enumerate(lines):
                if n not in (1, 2):
                    print("image %s %d shown %d times" % (name, k, n))
        for r, colours in REFERENCE.items():
            for c, want in zip(COLUMNS, colours):
                got = rows[down[r][0]][across[c][0]]
                if got != want:
                    print("image pixel %d, %d shows %s, not %s" % (c, r, got, want))
        for cx, cy, want in ((0, 0, (0, 0, 0)), (w - 1, 0, (0, 0, 0)),
                             (0, h - 1, (255, 255, 255)), (w - 1, h - 1, (255, 255, 255))):
            if rows[cy][cx] != want:
                print("corner %d, %d shows %s, not %s" % (cx, cy, rows[cy][cx], want))
        return 0
    if command == "block":
        x, y, w, h, col, row = (int(v) for v in args)
        _, across, down = blocks(x, y, w, h)
        print(x + across[col][0] + across[col][1] - 1, y + down[row][0] + down[row][1] - 1)
        return 0
    if command == "thumb":
        x, y, rows = area(args)
        line = rows[len(rows) // 2]
        # The bar's frame colour bounds each of its parts; the thumb is the part that holds
        # nothing but its face, where an arrow holds its arrow and the trough its pattern.
        edge = line[0]
        edges = [i for i, p in enumerate(line) if p == edge]
        for a, b in zip(edges, edges[1:]):
            inside = set(line[a + 1:b])
            if b - a > 3 and len(inside) == 1 and inside != {edge}:
                print(x + (a + b) // 2)
                return 0
        return 1
    return 2


sys.exit(main(sys.argv[2], sys.argv[3:]))
EOF
look() { python3 "$work/look.py" "$xprobe" "$@"; }

# Twips to the pixel that holds them at the density under test.
px() { echo $(($1 * dpi / 1440)); }
# The image at the density's scale: 115 x 62 pixels of 15 twips, to the nearest pixel.
shown() { echo $((($1 * dpi * 2 / 96 + 1) / 2)); }

# Starts the dialog and waits until its gradient shows: gradX gradY gradW gradH on the screen,
# and the client area's origin (clientX, clientY), the image lying inside GradientPicture's
# 2-pixel sunken border at (240, 1920) twips.
open_dialog() {
  wine "$scr" /c:1234 2>"$work/stderr" &
  pid=$!
  window=
  for _ in $(seq 150); do
    if window=$("$xprobe" find "^${caption//./\\.}\$") &&
      eval "$("$xprobe" geometry "$window")"; then  # X Y WIDTH HEIGHT
      at=$(look gradient "$X" "$Y" "$WIDTH" "$HEIGHT") && break
    fi
    sleep 0.2
  done
  [ -n "${at:-}" ] || { fail "no dialog with its gradient appeared at $dpi DPI"; return 1; }
  read -r gradX gradY gradW gradH <<<"$at"
  at=
  clientX=$((gradX - $(px 240) - 2)) clientY=$((gradY - $(px 1920) - 2))
}

# Waits until the gradient, re-read, is W x H.
gradient_becomes() {
  for _ in $(seq 50); do
    eval "$("$xprobe" geometry "$window")"
    if at=$(look gradient "$X" "$Y" "$WIDTH" "$HEIGHT"); then
      read -r gradX gradY gradW gradH <<<"$at"
      [ "$gradW" -eq "$1" ] && [ "$gradH" -eq "$2" ] && return 0
    fi
    sleep 0.2
  done
  return 1
}

check_gradient() {  # what
  [ "$gradW" -eq "$(shown 115)" ] && [ "$gradH" -eq "$(shown 62)" ] ||
    fail "$1: the gradient shows ${gradW} x ${gradH}, not $(shown 115) x $(shown 62)"
  local problems
  problems=$(look check-gradient "$gradX" "$gradY" "$gradW" "$gradH")
  [ -z "$problems" ] || fail "$1: $problems"
}

# A bar's place on the screen, from its twips: "X Y W H".
bar_place() {  # left top width height (twips)
  local l t
  l=$(px "$1") t=$(px "$2")
  echo $((clientX + l)) $((clientY + t)) $(($(px $(($1 + $3))) - l)) $(($(px $(($2 + $4))) - t))
}

# Drags a bar's thumb by some pixels with the button held, and waits until the thumb shows
# where it was let go.
drag() {  # name left top width height pixels
  local name=$1 x y w h thumb moved
  read -r x y w h < <(bar_place "$2" "$3" "$4" "$5")
  # The thumb is looked for with the pointer away from the bars: under it, a thumb is drawn in
  # its hover colours.
  "$xprobe" move 0 0
  thumb=$(look thumb "$x" "$y" "$w" "$h") || { fail "$dpi DPI: $name shows no thumb"; return; }
  "$xprobe" move "$thumb" $((y + h / 2)) down 1 move $((thumb + $6)) $((y + h / 2)) up 1 move 0 0
  for _ in $(seq 50); do
    moved=$(look thumb "$x" "$y" "$w" "$h") && [ "$moved" != "$thumb" ] && return
    sleep 0.1
  done
  fail "$dpi DPI: $name's thumb did not move"
}

click() {  # name left top width height (twips): the middle of the control
  local x y w h
  read -r x y w h < <(bar_place "$2" "$3" "$4" "$5")
  "$xprobe" move $((x + w / 2)) $((y + h / 2)) click 1
}

# True when the program ended within five seconds.
ended() {
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; return 0; }
    sleep 0.1
  done
  return 1
}
finish() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }

# --- 144 DPI: the gradient enlarged, a pick, every bar dragged, OK --------------------------------
# At this density each bar's thumb travels fewer pixels than its range has values, so a drag
# moves the value by one for each pixel.
dpi=144
set_dpi "$dpi"
clear_store
store OverallSpeed 300
if open_dialog; then
  check_gradient "$dpi DPI"
  "$xprobe" shot "$artifacts/windows-settings-dialog-144dpi.png" "$X" "$Y" "$WIDTH" "$HEIGHT" ||
    fail "no screenshot"
  # The last screen pixel showing image pixel (73, 5): a pick takes the colour shown there.
  read -r pickX pickY < <(look block "$gradX" "$gradY" "$gradW" "$gradH" 73 5)
  "$xprobe" move "$pickX" "$pickY" click 1
  drag HScroll1 2400 1920 735 255 50
  drag HScroll2 3480 1920 855 255 -10
  drag HScroll3 2400 3360 735 255 5
  drag HScroll4 3480 3360 855 255 200
  click cmdOK 5640 3360 975 375
  ended || fail "$dpi DPI: OK did not end the program"
  got="$(value RGBColorR) $(value RGBColorG) $(value RGBColorB)"
  [ "$got" = "9 33 10" ] || fail "$dpi DPI: the pick stored \"$got\", not 9 33 10"
  got="$(value NumberOfObjects) $(value ObjectSize) $(value JumpSpeed) $(value OverallSpeed)"
  [ "$got" = "150 20 25 500" ] ||
    fail "$dpi DPI: the dragged bars stored \"$got\", not 150 20 25 500"
fi
finish

# --- 96 DPI: the two short bars drag; then the density changes to 144 -----------------------------
dpi=96
set_dpi "$dpi"
clear_store
if open_dialog; then
  check_gradient "$dpi DPI"
  drag HScroll1 2400 1920 735 255 50
  drag HScroll3 2400 3360 735 255 5
  # Moved to a monitor of 144 DPI: laid out again there, the gradient enlarged, the bars still
  # dragged, OK where it is at that density. Wine keeps the arrows at their 96 DPI size, so
  # here only the long speed bar's travel is still shorter than its range.
  wine "$dpiProbe" "$caption" 144 || fail "the dialog took no WM_DPICHANGED"
  dpi=144
  gradient_becomes "$(shown 115)" "$(shown 62)" || fail "the gradient stays ${gradW} x ${gradH}"
  clientX=$((gradX - $(px 240) - 2)) clientY=$((gradY - $(px 1920) - 2))
  check_gradient "96 then 144 DPI"
  # Densities no monitor has are answered and left aside.
  for absurd in 10000 65535 0 20; do
    wine "$dpiProbe" "$caption" "$absurd" ||
      fail "the dialog did not answer WM_DPICHANGED for $absurd DPI"
  done
  gradient_becomes "$(shown 115)" "$(shown 62)" ||
    fail "after densities no monitor has, the gradient shows ${gradW} x ${gradH}"
  drag HScroll4 3480 3360 855 255 -100
  click cmdOK 5640 3360 975 375
  ended || fail "96 then 144 DPI: OK did not end the program"
  got="$(value NumberOfObjects) $(value ObjectSize) $(value JumpSpeed) $(value OverallSpeed)"
  [ "$got" = "150 30 25 850" ] ||
    fail "96 then 144 DPI: the dragged bars stored \"$got\", not 150 30 25 850"
fi
finish
clear_store

[ "$failures" -eq 0 ] && echo "settings dialog at 144 and 96 DPI: all passed"
exit $((failures > 0))
