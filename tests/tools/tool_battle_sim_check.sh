#!/usr/bin/env bash
# `vorn-tool battle-sim`: the fixture fight (respawn under the same id, a
# chase and its attack cycles, a debuff cut short by a kill, a boss key
# before and after the fix-target with two casters, a leash, count changes)
# against its committed trace, the same text twice, and the exit
# statuses of bad scenarios (2) and missing monster rows (3).
# usage: tool_battle_sim_check.sh <vorn-tool> <source dir>
set -uo pipefail
# shellcheck source=tool_cases.sh
source "$(dirname "$0")/tool_cases.sh"
tool="$1"; fx="$2/tests/fixtures/tools/battle"
fail=0
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
"$tool" battle-sim --content "$fx" --scenario "$fx/respawn.json" > "$work/out" 2>"$work/err" ||
  { echo "FAIL: status $?"; tail -3 "$work/err"; fail=1; }
diff -u "$fx/respawn.trace" "$work/out" || { echo "FAIL: the trace differs"; fail=1; }
# The key before the fix-target announces nothing; after it, one cast per
# monster. The monsters' own attacks (skill 0) reach the bus as casts too.
[ "$(sed '/fix-target/q' "$work/out" | grep boss-cast | grep -vc ' skill=0 ')" == 0 ] &&
  [ "$(grep -c 'boss-cast .* skill=0 ' "$work/out")" == "$(grep -c '^t=[0-9.]* cast .* skill=0 ' "$work/out")" ] &&
  [ "$(grep -c 'boss-cast .* skill=3000400100 .* target=1$' "$work/out")" == 2 ] ||
  { echo "FAIL: the boss key casts"; fail=1; }
"$tool" battle-sim --content "$fx" --scenario "$fx/respawn.json" --quiet > "$work/quiet" 2>/dev/null
[ "$(cat "$work/quiet")" == "$(tail -1 "$fx/respawn.trace")" ] || { echo "FAIL: --quiet prints more than the summary"; fail=1; }

printf '{"monster": 10004, "seconds": 1, "spawnPoints": [{"name": "S", "at": [0, 0]}]}' > "$work/bad.json"
for m in 10006 10007; do
  printf '{"monster": %s, "seconds": 1, "spawnPoints": [{"name": "S", "at": [0, 0, 0]}]}' "$m" > "$work/m$m.json"
done
cases=(
  "0|battle-sim --content DIR --scenario FILE|--help"
  "0|battle-sim --content DIR --scenario FILE|battle-sim --help"
  "2|--scenario is missing|battle-sim --content $fx"
  "2|--scenario $work is not a file|battle-sim --content $fx --scenario $work"
  "2|bad.json: spawnPoints[0].at: is not a position|battle-sim --content $fx --scenario $work/bad.json"
  "2|--dt 0 is not above 0|battle-sim --content $fx --scenario $fx/respawn.json --dt 0"
  "3|MonsterBasicTable has no monster 10007|battle-sim --content $fx --scenario $work/m10007.json"
  "3|SkillLevelTable has no row for skill 3999999900 level 1|battle-sim --content $fx --scenario $work/m10006.json"
)
run_cases "$tool" "${cases[@]}"
[ $fail == 0 ] && echo "all battle-sim cases pass"
exit $fail
