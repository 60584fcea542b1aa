#!/usr/bin/env bash
# First contact with ./vorn: no argument or an unknown command prints the
# usage and fails without building anything; help prints it and succeeds.
# usage: vorn_entry.sh <source dir>
set -uo pipefail
vorn="$1/vorn"
status=0
check() { # check <expected exit> <args...>
  local want="$1"; shift
  local out rc
  out="$(timeout 20 "$vorn" "$@" 2>&1)"; rc=$?
  if [ "$rc" -ne "$want" ]; then
    echo "./vorn $*: exit $rc, expected $want"; status=1
  fi
  for cmd in test run bench fuzz mutate cover deps help; do
    if ! grep -qE "^  $cmd\b" <<<"$out"; then
      echo "./vorn $*: usage does not list '$cmd'"; status=1
    fi
  done
}
check 2
check 0 help
check 0 --help
check 2 no-such-command
exit $status
