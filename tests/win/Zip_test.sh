#!/usr/bin/env bash
# glimtuck-windows.zip holds the program as it ships (stripped: no symbols, no debugging
# sections), Glimtuck's licence and the font's, and a read-me; nothing else. The text files have
# Windows' line ends.
# Usage: Zip_test.sh ZIP LICENSE FONT_LICENCE OBJDUMP
set -uo pipefail
. "$(dirname "$0")/common.sh"
zip=$(realpath "$1")
licence=$2
fontLicence=$3
objdump=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/glimtuck-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT

listed=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
[ "$listed" = "DejaVuFonts-LICENSE.txt LICENSE.txt README.txt glimtuck.scr " ] ||
  fail "the zip holds: $listed"
(cd "$work" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
# A text with every line ended by CR LF.
crlf() { tr -d '\r' <"$1" | sed 's/$/\r/'; }
cmp -s "$work/LICENSE.txt" <(crlf "$licence") || fail "LICENSE.txt is not Glimtuck's licence"
cmp -s "$work/DejaVuFonts-LICENSE.txt" <(crlf "$fontLicence") ||
  fail "DejaVuFonts-LICENSE.txt is not the font's licence"
for text in LICENSE.txt DejaVuFonts-LICENSE.txt README.txt; do
  cmp -s "$work/$text" <(crlf "$work/$text") || fail "$text has lines not ended by CR LF"
done
sections=$("$objdump" -h "$work/glimtuck.scr" | awk '$1 ~ /^[0-9]+$/ { print $2 }')
[ -n "$sections" ] || fail "glimtuck.scr is no program objdump reads"
debugging=$(grep '^\.debug' <<<"$sections" | tr '\n' ' ')
[ -z "$debugging" ] || fail "debugging sections: $debugging"
"$objdump" -t "$work/glimtuck.scr" | grep -q '^no symbols$' || fail "glimtuck.scr has symbols"

[ "$failures" -eq 0 ] && echo "zip: all passed"
exit $((failures > 0))
