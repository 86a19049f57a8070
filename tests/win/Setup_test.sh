#!/usr/bin/env bash
# glimtuck-setup.exe under Wine: a silent install puts glimtuck.scr into the system folder,
# makes it the current screensaver and registers the uninstaller; a silent uninstall removes
# them and leaves the user's own settings. Usage: Setup_test.sh SETUP_EXE
set -uo pipefail
setup=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glimtuck'
desktop='HKCU\Control Panel\Desktop'
system=$(wine winepath -u 'C:\windows\system32' 2>/dev/null | tr -d '\r')
scr="$system/glimtuck.scr"
value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v k="$2" '$1 == k { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}

wine reg add 'HKCU\Software\Glimtuck\Settings' /v JumpSpeed /d 7 /f >/dev/null
wine "$setup" /S
[ $? -eq 0 ] || fail "the silent install ended with an error"
[ -f "$scr" ] || fail "no glimtuck.scr in $system"
[ "$(value "$uninstallKey" DisplayName)" = "Glimtuck screensaver" ] ||
  fail "no uninstall entry: $(wine reg query "$uninstallKey" 2>&1)"
[ "$(value "$uninstallKey" Publisher)" = Vantorrel ] || fail "publisher missing"
[ "$(value "$uninstallKey" QuietUninstallString)" = \
  '"C:\Program Files\Glimtuck\uninstall.exe" /S' ] ||
  fail "quiet uninstall is $(value "$uninstallKey" QuietUninstallString)"
[ "$(value "$uninstallKey" NoModify)" = 0x1 ] || fail "NoModify missing"
[ "$(value "$desktop" SCRNSAVE.EXE)" = 'C:\windows\system32\glimtuck.scr' ] ||
  fail "not the current screensaver: $(value "$desktop" SCRNSAVE.EXE)"
# The installed program is the real one: preview ends at once with status 0.
wine 'C:\windows\system32\glimtuck.scr' /p 1234 || fail "the installed program did not run"

# The uninstaller copies itself aside and returns at once; it is done when its files are gone.
uninstaller=$(wine winepath -u 'C:\Program Files\Glimtuck\uninstall.exe' 2>/dev/null | tr -d '\r')
wine 'C:\Program Files\Glimtuck\uninstall.exe' /S
for _ in $(seq 100); do
  [ -e "$uninstaller" ] || break
  sleep 0.2
done
wineserver -w 2>/dev/null
[ -e "$scr" ] && fail "glimtuck.scr is still there"
[ -e "$(dirname "$uninstaller")" ] && fail "the uninstaller's folder is still there"
wine reg query "$uninstallKey" >/dev/null 2>&1 && fail "the uninstall entry is still there"
[ -n "$(value "$desktop" SCRNSAVE.EXE)" ] && fail "SCRNSAVE.EXE still names glimtuck"
[ "$(value 'HKCU\Software\Glimtuck\Settings' JumpSpeed)" = 7 ] ||
  fail "the user's settings were removed"

# Silent, with /current=0: the current screensaver stays as it was.
wine reg add "$desktop" /v SCRNSAVE.EXE /d 'C:\other.scr' /f >/dev/null
wine "$setup" /S /current=0
[ "$(value "$desktop" SCRNSAVE.EXE)" = 'C:\other.scr' ] ||
  fail "/current=0 changed the screensaver to $(value "$desktop" SCRNSAVE.EXE)"
wine 'C:\Program Files\Glimtuck\uninstall.exe' /S
for _ in $(seq 100); do
  [ -e "$scr" ] || break
  sleep 0.2
done
wineserver -w 2>/dev/null
[ "$(value "$desktop" SCRNSAVE.EXE)" = 'C:\other.scr' ] || fail "uninstall took another saver"
wine reg delete "$desktop" /v SCRNSAVE.EXE /f >/dev/null 2>&1
wine reg delete 'HKCU\Software\Glimtuck' /f >/dev/null 2>&1

[ "$failures" -eq 0 ] && echo "setup: all passed"
exit $((failures > 0))
