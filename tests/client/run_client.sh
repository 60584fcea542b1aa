#!/usr/bin/env bash
# run_client.sh <vorn-client> <content folder> <vorn-testworld>: boots the
# client as a person would, against the local server set, and checks what it
# prints: every manager step, the scenes, the start mode waiting at Login; a
# clean exit at the frame limit, on SIGINT and without a content folder;
# without a verify document the client says so and ends.
set -u
client="$1"; content="$2"; testworld="$3"
out="$(mktemp)"; trap 'rm -f "$out"; [ -n "${tw_pid:-}" ] && kill "$tw_pid" 2>/dev/null' EXIT
fail() { echo "FAIL: $*"; echo "---- output"; cat "$out"; exit 1; }
coproc TW { exec "$testworld"; }
tw_pid=$TW_PID
read -r -t 30 ready <&"${TW[0]}" || fail "no ready line from the local server set"

"$client" --seconds 30 --frames 240 --content "$content" --peers "$ready" >"$out" 2>&1 ||
  fail "exit status $? at the frame limit"
for want in "vorn: step  1  ConfigManager" "vorn: step  4  TriggerSystemManager" \
            "vorn: step 21  AnalyticsManager" "vorn: scene GAME_00_Init" "vorn: scene GAME_01_Start" \
            "vorn: waiting: the patch download" "stopped by frame limit"; do
  grep -qF -- "$want" "$out" || fail "missing: $want"
done
grep -qF -- "TriggerSystemManager  (not built)" "$out" && fail "the trigger manager is not built"
grep -qE "AddressSanitizer|runtime error|LeakSanitizer" "$out" && fail "sanitizer report"
[ "$(grep -c "vorn: step" "$out")" -eq 23 ] || fail "not 23 manager steps"

"$client" --seconds 60 --content "$content" --peers "$ready" >"$out" 2>&1 &
pid=$!
for _ in $(seq 200); do grep -qF "waiting: the patch download" "$out" && break; sleep 0.05; done
kill -INT "$pid"
wait "$pid" || fail "exit status $? after SIGINT"
grep -qF "stopped by signal" "$out" || fail "not stopped by the signal"
grep -qE "AddressSanitizer|runtime error|LeakSanitizer" "$out" && fail "sanitizer report"

"$client" --seconds 30 --frames 90 --peers "$ready" >"$out" 2>&1 || fail "exit status $? without content"
grep -qF "vorn: no --content folder" "$out" || fail "no word on the missing content"
"$client" --bogus >"$out" 2>&1 && fail "a bad argument was accepted"
"$client" --seconds 30 --frames 90 --content "$content" >"$out" 2>&1 || fail "exit status $? without a verify document"
grep -qF "dialog: POPUP_TITLE_NOTICE: ERRMSG_SERVER_DISCONNECT" "$out" || fail "no word on the missing verify document"
exit 0
