#!/usr/bin/env bash
# run_client.sh <vorn-client> <content folder>: boots the client as a person
# would and checks what it prints: every manager step, the scenes, the start
# mode waiting at Login; a clean exit at the frame limit, on SIGINT and
# without a content folder.
set -u
client="$1"; content="$2"
out="$(mktemp)"; trap 'rm -f "$out"' EXIT
fail() { echo "FAIL: $*"; echo "---- output"; cat "$out"; exit 1; }

"$client" --seconds 30 --frames 90 --content "$content" >"$out" 2>&1 || fail "exit status $? at the frame limit"
for want in "vorn: step  1  ConfigManager" "vorn: step  4  TriggerSystemManager  (not built)" \
            "vorn: step 21  AnalyticsManager" "vorn: scene GAME_00_Init" "vorn: scene GAME_01_Start" \
            "vorn: waiting: Login: the player signs in" "stopped by frame limit"; do
  grep -qF -- "$want" "$out" || fail "missing: $want"
done
grep -qE "AddressSanitizer|runtime error|LeakSanitizer" "$out" && fail "sanitizer report"
[ "$(grep -c "vorn: step" "$out")" -eq 23 ] || fail "not 23 manager steps"

"$client" --seconds 60 --content "$content" >"$out" 2>&1 &
pid=$!
for _ in $(seq 200); do grep -qF "waiting: Login" "$out" && break; sleep 0.05; done
kill -INT "$pid"
wait "$pid" || fail "exit status $? after SIGINT"
grep -qF "stopped by signal" "$out" || fail "not stopped by the signal"
grep -qE "AddressSanitizer|runtime error|LeakSanitizer" "$out" && fail "sanitizer report"

"$client" --seconds 30 --frames 90 >"$out" 2>&1 || fail "exit status $? without content"
grep -qF "waiting: the patch tables did not load: retry or quit" "$out" || fail "no patch-table question"
"$client" --bogus >"$out" 2>&1 && fail "a bad argument was accepted"
exit 0
