#!/usr/bin/env bash
# road_run_test.sh <source> <build>: what ./vorn run runs, against the local
# set: stage lines from the logos to the title, a failure that names its
# stage with a non-zero exit, and no credential of the scenario on stdout.
set -u
src="$1" build="$2"
out="$(mktemp)"; trap 'rm -f "$out"' EXIT
fail() { echo "FAIL: $*"; echo "---- output"; cat "$out"; exit 1; }

bash "$src/tests/fixtures/peers/set/run_road.sh" "$build" existing-family "" "" "" "" 6 >"$out" 2>&1
status=$?
for want in "stage  1  logos" "patch check" "patch download" "sign-in" "signed in" "title"; do
  grep -qF -- "$want" "$out" || fail "missing stage: $want"
done
if [ $status -ne 0 ]; then
  grep -qE "^vorn: FAILED at stage [a-zA-Z]" "$out" || fail "exit $status without naming the stage"
else
  grep -qE "^vorn: summary: .*requests: .*login [0-9]" "$out" || fail "exit 0 without a summary"
fi
for secret in "AUTH-7f3a9c2e41b8d605" "GUEST-" "73125" "TK-12345678"; do
  grep -qF -- "$secret" "$out" && fail "a credential on stdout: $secret"
done
grep -qE "AddressSanitizer|runtime error" "$out" && fail "sanitizer report"
"$build/apps/vorn-client" --play --verify-url http://127.0.0.1:1 >"$out" 2>&1 && fail "a plain-HTTP verify address was taken"
grep -qF "not an https address" "$out" || fail "no reason for the refused verify address"
exit 0
