# What the Windows tests' scripts share: counting failures, waiting on a condition, and the
# settings key in the test's Wine prefix. Sourced, not run.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# True once the command succeeds, tried every 0.1 s for at most the given seconds.
within() {  # seconds, command...
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

key='HKCU\Software\Glimtuck\Settings'
# A setting's stored text; nothing when it is absent. A query that fails for another reason is
# asked again: under load one once gave nothing for a value the program had stored.
value() {
  local out
  for _ in 1 2 3 4 5; do
    if out=$(wine reg query "$key" /v "$1" 2>&1); then
      printf '%s\n' "$out" | tr -d '\r' | awk -v k="$1" '$1 == k { print $3 }'
      return 0
    fi
    case "$out" in *"Unable to find"*) return 0 ;; esac
    sleep 0.2
  done
  echo "value $1: wine reg query failed: $out" >&2
}
clear_store() { wine reg delete 'HKCU\Software\Glimtuck' /f >/dev/null 2>&1; }
store() { wine reg add "$key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null; }
