#!/usr/bin/env bash
# glimtuck.scr runs with no DLL beside it: every DLL it imports is part of Windows.
set -euo pipefail
scr=$1
objdump=${2:-x86_64-w64-mingw32-objdump}
allowed='^(kernel32|user32|gdi32|ole32|oleaut32|msimg32|comctl32|winmm|advapi32|shell32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
imports=$("$objdump" -p "$scr" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$imports" ] || { echo "FAIL: no import table read from $scr"; exit 1; }
echo "imports:" $imports
bad=$(grep -Ev "$allowed" <<<"$imports" || true)
if [ -n "$bad" ]; then
  echo "FAIL: imports DLLs that are not part of Windows:" $bad
  exit 1
fi
