#!/usr/bin/env bash
# `vorn-tool boss-keys`: the fixture monsters' key maps (code rules, groups,
# twelve keys, an empty code), a key cast to two casters and the teleport key
# of a preset, against the committed text; a preset's keys with and without
# a skill; and the exit statuses.
# usage: tool_boss_keys_check.sh <vorn-tool> <source dir>
set -uo pipefail
# shellcheck source=tool_cases.sh
source "$(dirname "$0")/tool_cases.sh"
tool="$1"; fx="$2/tests/fixtures/tools/battle"
fail=0
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
{
  for m in 10010 10011 10012; do "$tool" boss-keys --content "$fx" --monster $m; done
  "$tool" boss-keys --content "$fx" --monster 10010 --cast 2 --caster 2001:0,0,0 --caster 2002:5,0,5,30 --target 1:10,0,0,45
  "$tool" boss-keys --preset BattleSimulatorDilosLatemnSkillControl --cast 4 --caster 2001:0,0,0,15 \
    --caster 2002:5,0,5,30 --target 1:10,0,0,45
} > "$work/out" 2>"$work/err" || { echo "FAIL: status $?"; tail -3 "$work/err"; fail=1; }
diff -u "$fx/boss-keys.txt" "$work/out" || { echo "FAIL: the keys differ"; fail=1; }
[ "$("$tool" boss-keys --preset list | wc -l)" == 45 ] || { echo "FAIL: not 45 presets"; fail=1; }
# A preset's key casts its own skill, a key it leaves empty lets nothing through.
for c in "TreasureGolemSkillController|1|3200100000" "TreasureGolemSkillController|3|3200100100" \
         "TreasureGolemSkillController|9|3200100400" "DilosLatemnSkillControl|3|-" "DilosLatemnSkillControl|9|-"; do
  IFS='|' read -r preset key skill <<<"$c"
  out="$("$tool" boss-keys --preset "BattleSimulator$preset" --cast "$key" --caster 2001:0,0,0 --target 1:10,0,0 2>&1)"
  if [ "$skill" == - ]; then
    grep -q "^key $key off$" <<<"$out" && ! grep -q '^cast ' <<<"$out"
  else
    grep -q "^key $key on$" <<<"$out" && grep -q "^cast caster=2001 skill=$skill .* target=1$" <<<"$out"
  fi || { echo "FAIL: $preset key $key"; echo "$out" | tail -2; fail=1; }
done
cases=(
  "0|boss-keys --content DIR --monster N|--help"
  "2|give one of --monster and --preset|boss-keys --content $fx --monster 10010 --preset BattleSimulatorCastorSkillController"
  "2|--preset Castor is no preset|boss-keys --preset Castor"
  "2|--cast needs --caster|boss-keys --preset BattleSimulatorCastorSkillController --cast 1"
  "2|--caster 7 is not ID:X,Y,Z|boss-keys --preset BattleSimulatorCastorSkillController --cast 1 --caster 7 --target 1:0,0,0"
  "2|--cast 10 is above the last key 9|boss-keys --preset BattleSimulatorCastorSkillController --cast 10 --caster 2:0,0,0 --target 1:0,0,0"
  "3|MonsterBasicTable has no monster 99999|boss-keys --content $fx --monster 99999"
)
run_cases "$tool" "${cases[@]}"
[ $fail == 0 ] && echo "all boss-keys cases pass"
exit $fail
