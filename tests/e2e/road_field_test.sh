#!/usr/bin/env bash
# road_field_test.sh <source> <build> <scenario>: what ./vorn run --to-field
# --scenario <scenario> runs, against the local set on the wall clock: exit
# 0, the field's stages in order to "field done" (the portal's between the
# reward and the end where the scenario walks one), one summary line with
# its fields, the effects made and the requests of each server, the second game server's
# apart, and no credential on the screen.
set -u
src="$1" build="$2" scenario="$3"
out="$(mktemp)"; trap 'rm -f "$out"' EXIT
fail() { echo "FAIL ($scenario): $*"; echo "---- output"; cat "$out"; exit 1; }

bash "$src/tests/fixtures/peers/set/run_road.sh" "$build" "$scenario" "" "" "" "" 120 --to-field >"$out" 2>&1 ||
  fail "exit status $?"
stages="$(sed -nE 's/^vorn: stage +[0-9]+  (.*[^ ]) +[0-9]+\.[0-9]+ s.*$/\1/p' "$out" | tr '\n' '|')"
want="run scene requested|world open|team placed|field panel|music|camera follows|auto-hunt|monster in sight|walking|casting|hit|floating numbers|target HP|monster dead|reward|"
count=35
servers="game [0-9]+"
case "$scenario" in
  field-portal)
    want="${want}portal walk|loading window|map moved|team arrived|hunt again|second kill|"
    count=41 ;;
  field-reconnect)
    servers="game [0-9]+, (chat|auction) [0-9]+, (chat|auction) [0-9]+, game2 [0-9]+|game [0-9]+, chat [0-9]+, game2 [0-9]+, auction [0-9]+" ;;
esac
want="${want}field done|"
[[ "$stages" == *"$want" ]] || fail "stages: $stages"
[ "$(grep -c '^vorn: summary: ' "$out")" -eq 1 ] || fail "not one summary line"
grep -qE "^vorn: summary: $count stages in [0-9.]+ s; engine time [0-9.]+ ms per frame over [0-9]+ frames, busy [0-9.]+ s; peak RSS [0-9.]+ MB; effects: [0-9]+ \([^)]*\); requests: login 3, queue 3, world 1, web [0-9]+, ($servers)(, (chat|auction) [0-9]+)*, cdn [0-9]+$" "$out" ||
  fail "summary: $(grep '^vorn: summary: ' "$out")"
# The first arrival in a world asks the auction server for the player's sales once.
grep -qE "^vorn: summary: .*, auction 1, " "$out" || fail "no first-arrival request to the auction server"
for secret in "AUTH-7f3a9c2e41b8d605" "GUEST-" "73125" "TK-12345678" "WB-9021" "3735928559"; do
  grep -qF -- "$secret" "$out" && fail "a credential on stdout: $secret"
done
grep -qE "AddressSanitizer|runtime error" "$out" && fail "sanitizer report"
exit 0
