#!/usr/bin/env bash
# The real glimtuck.scr under Wine, started as the screensaver host starts it: preview ends at
# once with status 0; the settings are read from the registry in every mode, bad text warned,
# a key it may not read warned. Usage: Scr_test.sh SCR KEYACCESS_EXE
set -uo pipefail
. "$(dirname "$0")/common.sh"
scr=$1
keyAccess=$2

for switch in "/p 1234" "/P 1234" "/p"; do
  # shellcheck disable=SC2086  # the switch is split as the host splits it
  wine start /wait /unix "$scr" $switch
  status=$?
  [ "$status" -eq 0 ] || fail "\"$switch\" ended with $status, not 0"
done

# start /wait hands the program's own status back.
wine cmd /c exit 3
[ $? -eq 3 ] || fail "wine cmd /c exit 3 did not give 3"

wine reg add "$key" /v JumpSpeed /t REG_SZ /d abc /f >/dev/null
wine reg add "$key" /v ObjectSize /t REG_DWORD /d 5 /f >/dev/null
# start gives the program no standard error of ours; plain wine does.
errors=$(wine "$scr" /p 1234 2>&1 >/dev/null)
status=$?
[ "$status" -eq 0 ] || fail "preview with bad settings ended with $status"
count=$(grep -c 'glimtuck: setting' <<<"$errors")
[ "$count" -eq 2 ] || fail "expected two warnings, got: $errors"
grep -q 'JumpSpeed has the value "abc"' <<<"$errors" || fail "no warning for JumpSpeed: $errors"
grep -q 'ObjectSize' <<<"$errors" || fail "no warning for ObjectSize: $errors"
wine reg delete 'HKCU\Software\Glimtuck' /f >/dev/null

# A key it may not read: the defaults, and one line that says so.
wine reg add "$key" /v JumpSpeed /t REG_SZ /d 7 /f >/dev/null
wine "$keyAccess" noread || fail "could not take the read access away"
errors=$(wine "$scr" /p 1234 2>&1 >/dev/null)
[ $? -eq 0 ] || fail "preview with an unreadable key did not end with 0"
errors=${errors//$'\r'/}
line='^glimtuck: the settings key HKEY_CURRENT_USER\\Software\\Glimtuck\\Settings cannot be read'
grep -q "$line (.*); using the defaults\$" <<<"$errors" ||
  fail "no warning for the unreadable key: $errors"
[ "$(grep -c glimtuck: <<<"$errors")" -eq 1 ] || fail "not one line: $errors"
wine "$keyAccess" full || fail "could not give the key back"
wine reg delete 'HKCU\Software\Glimtuck' /f >/dev/null

[ "$failures" -eq 0 ] && echo "glimtuck.scr: all passed"
exit $((failures > 0))
