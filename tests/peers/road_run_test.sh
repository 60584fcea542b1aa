#!/usr/bin/env bash
# road_run_test.sh <source> <build>: what ./vorn run runs, against the local
# set: the existing family played to the barrack main screen (exit 0, the
# stages in order, one summary line with the effects made), the field road
# to its kill and drop and with its game server gone, the options text, a
# refused Connect ending non-zero with its stage named, a content without an
# effect the road names ending non-zero naming it; no credential on stdout.
# The runs wait on the wall clock, not the processor: they run side by side,
# each against a set of its own, and are checked in turn.
set -u
src="$1" build="$2"
run="$src/tests/fixtures/peers/set/run_road.sh"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
out="" refuse="$work/refuse.json"
fail() { echo "FAIL: $*"; echo "---- output"; cat "$out"; exit 1; }
no_secrets() {
  for secret in "AUTH-7f3a9c2e41b8d605" "GUEST-" "73125" "TK-12345678" "WB-9021"; do
    grep -qF -- "$secret" "$out" && fail "a credential on stdout: $secret"
  done
  grep -qE "AddressSanitizer|runtime error" "$out" && fail "sanitizer report"
}

echo '{"description": "Connect refused", "base": "existing-family",
       "servers": {"game": {"Connect": [{"reply": {"Result": "FAIL"}}]}}}' >"$refuse"
launch() { # launch <name> <run_road.sh arguments...>: output in $work/<name>.out, status in .status
  local name="$1"; shift
  ( bash "$run" "$build" "$@" >"$work/$name.out" 2>&1; echo $? >"$work/$name.status" ) &
}
launch family existing-family "" "" "" "" 60
launch field field "" "" "" "" 120 --to-field
launch gone field-gone "" "" "" "" 60 --to-field
launch refused "$refuse" "" "" "" "" 60
unmade="$work/content"
cp -r "$build/tests/client/content" "$unmade" && rm "$unmade/Templates/FX_UI_Picking.json"
VORN_ROAD_CONTENT="$unmade" launch unmade existing-family "" "" "" "" 60
wait
took() { out="$work/$1.out"; return "$(cat "$work/$1.status")"; }

took family || fail "exit status $?"
stages="$(sed -nE 's/^vorn: stage +[0-9]+  (.*[^ ]) +[0-9]+\.[0-9]+ s.*$/\1/p' "$out" | tr '\n' '|')"
want="logos|patch check|patch download|sign-in|provider choice|signed in|title|world list|world chosen|queue|queue passed|CheckAuth|web token|Connect|BarrackInfo|UIPanel_BarrackMain|"
[ "$stages" = "$want" ] || fail "stages: $stages"
grep -qF "queue place 502" "$out" && grep -qF "queue place 480" "$out" || fail "the queue places"
[ "$(grep -c '^vorn: summary: ' "$out")" -eq 1 ] || fail "not one summary line"
grep -qE "^vorn: summary: 16 stages in [0-9.]+ s; engine time [0-9.]+ ms per frame over [0-9]+ frames, busy [0-9.]+ s; peak RSS [0-9.]+ MB; effects: 1 \(FxEntry_Picking 1\); requests: login 3, queue 3, world 1, web 1, game 2, cdn [0-9]+$" "$out" ||
  fail "summary"
no_secrets

# The field road: past the run scene the field's stages in order, to the
# kill and its drop; exit 0 and one summary line naming the game server.
took field || fail "the field road's exit status $?"
stages="$(sed -nE 's/^vorn: stage +[0-9]+  (.*[^ ]) +[0-9]+\.[0-9]+ s.*$/\1/p' "$out" | tr '\n' '|')"
want_field="run scene requested|world open|team placed|field panel|music|camera follows|auto-hunt|monster in sight|walking|casting|hit|floating numbers|target HP|monster dead|reward|field done|"
[[ "$stages" == *"$want_field" ]] || fail "field stages: $stages"
[ "$(grep -c '^vorn: summary: ' "$out")" -eq 1 ] || fail "not one summary line on the field road"
grep -qE "^vorn: summary: 35 stages in [0-9.]+ s; engine time [0-9.]+ ms per frame over [0-9]+ frames, busy [0-9.]+ s; peak RSS [0-9.]+ MB; effects: [0-9]+ \(.*FxEntry_Attack_Basic [0-9]+, .*FxEntry_Hit [0-9]+, .*\); requests: login 3, queue 3, world 1, web [0-9]+, game [0-9]+, (chat [0-9]+, auction 1|auction 1, chat [0-9]+), cdn [0-9]+$" "$out" ||
  fail "the field road's summary"
no_secrets

# The game server gone in the field: the reconnect window, then the start
# scene; the run ends non-zero naming the field stage it was in.
took gone && fail "the field road ended with exit 0 with its server gone"
grep -qE "^vorn: the game connection was lost at [0-9.]+ s: reconnecting$" "$out" || fail "no lost connection shown"
grep -qE "^vorn: FAILED at stage (music|camera follows|auto-hunt|monster in sight) \(after [a-z -]+\): the game connection was lost and the reconnect gave up: back to the start scene$" "$out" ||
  fail "the gone server's stop"
no_secrets

out="$work/help.out"
bash "$src/vorn" run --help >"$out" 2>&1 || fail "--help exit status $?"
for opt in --scenario --verify-url --ca-file --key-table --data-dir --to-field --seconds --sanitize --verbose; do
  grep -qF -- "$opt" "$out" || fail "--help without $opt"
done
for scenario in field-portal field-reconnect field-gone; do
  grep -qF -- "$scenario" "$out" || fail "--help without the field scenario $scenario"
done

took refused && fail "a refused Connect ended with exit 0"
grep -qE "^vorn: FAILED at stage Connect \(after web token\): ERRMSG_FAIL$" "$out" || fail "the refusal's stage"
grep -qF "vorn: summary" "$out" && fail "a summary after a failure"
no_secrets

# An effect the road names that no template makes fails the road, naming it.
took unmade && fail "a road without the picking marker's template ended with exit 0"
grep -qE "^vorn: FAILED at the end \(after UIPanel_BarrackMain\): no effect template made FX_UI_Picking$" "$out" ||
  fail "the unmade effect's failure"
grep -qF "vorn: summary" "$out" && fail "a summary after a failure"
no_secrets

out="$work/verify.out"
"$build/apps/vorn-client" --play --verify-url http://127.0.0.1:1 >"$out" 2>&1 && fail "a plain-HTTP verify address was taken"
grep -qF "not an https address" "$out" || fail "no reason for the refused verify address"
exit 0
