#!/usr/bin/env bash
# `vorn-tool asset-screen`: the tool build started over the client's content,
# the start panel's asset tester button pressed, and its screen played
# through a developer's session: a hero with its stance, two weapons at its
# hand points (one taken off) and a back item; the gaits, the camera's mode
# and target; a monster's animation paused and played on; a pet; a world of
# the content's scenes opened. Then the exit statuses of bad command lines.
# usage: tool_asset_screen_check.sh <vorn-tool> <source dir> <baked nav dir>
set -uo pipefail
# shellcheck source=screen_cases.sh
source "$(dirname "$0")/screen_cases.sh"
# The tester's world stands on the battle simulator's map and its floor.
screen "$1" "$2/tests/fixtures/tools/asset_screen" "$3" MAP_BattleSimulator_01
run=(asset-screen --assets "$2/tests/fixtures/client/content" --assets "$2/tests/fixtures/tools/battle_screen"
     --assets "$fx" --assets "$work/nav")
play "${run[@]}"

grep -q '^pressed _btnAssetTester$' "$work/out" || { echo "FAIL: the start panel's button"; fail=1; }
opened="$(awk '$1 == "step" { exit } /^  / { print }' "$work/out")"
expect "$opened" '^  model none$' "a model before any pick"
expect "$(after 'press _assetControl/_btnPc')" '^  assets PC list=\[PC_CommonBase_00, PC_Knight_01\]$' "the hero list"
s="$(after 'pick PC_Knight_01')"
expect "$s" '^  model PC_Knight_01_L1_Skin\(Clone\) at=0.0,0.0$' "the hero shown"
expect "$s" ' gait=WALK$' "the hero's gait"
expect "$s" '^  animation Idle_01_01 time=[0-9.]+/2.00 playing$' "the hero's idle"
expect "$(after 'press _btnStanceList')" ' stances=\[Berserker\] ' "the hero's stances"
expect "$(after 'press _assetControl/_btnWeapon')" '^  assets WEAPON list=\[WPN_Bow_01, WPN_CommonBase_00, WPN_Sword_01, WPN_Mace_01\]$' "the weapons"
expect "$(after 'type _assetControl/_inputSearchAsset Sword')" ' list=\[WPN_Sword_01\]$' "the search"
expect "$(after 'choose _assetControl/_weaponFilter/_drpWeaponFilter Bow')" ' list=\[WPN_Bow_01\]$' "the weapon kind filter"
expect "$(after 'choose _assetControl/_weaponFilter/_drpWeaponFilter All')" ' list=\[WPN_Bow_01, WPN_CommonBase_00, WPN_Sword_01, WPN_Mace_01\]$' "every kind again"
expect "$(after 'pick WPN_Sword_01')" '^  weapon WPN_Sword_01 parents=\[WPN_R, WPN_L\]$' "the weapon's hand points"
expect "$(after 'pick WPN_R')" ' weapons=\[1\] ' "the first weapon"
expect "$(after 'pick WPN_L')" ' weapons=\[1,2\] ' "the second weapon"
expect "$(after 'press _weaponSetting/_btnWeaponDestroy')" ' weapons=\[2\] ' "the first weapon taken off"
expect "$(after 'press _assetControl/_btnBack')" ' list=\[BACK_Cape_01, BACK_CommonBase_00\]$' "the back items"
expect "$(after 'pick BACK_Cape_01')" ' back=shown$' "the back item"
expect "$(after 'press _btnDestroyBack')" ' back=hidden$' "the back item taken off"
for c in "1|gait=RUN" "2|gait=SPRINT" "3|gait=WALK"; do
  IFS='|' read -r k want <<<"$c"
  expect "$(after 'press _pawnController/_btnPawnMoveType' "$k")" " $want\$" "gait press $k"
done
expect "$(after 'press _btnCameraMode')" '^  camera mode=VIEWER target=HEAD|^  camera mode=VIEWER target= ' "the viewer camera"
expect "$(after 'press _btnCameraTarget')" ' mode=VIEWER target=BODY ' "the camera on the body"
expect "$(after 'press _btnCameraTarget' 2)" ' mode=VIEWER target=HEAD ' "the camera on the head"
expect "$(after 'press _btnCameraMode' 2)" ' mode=FREE target=- gait=WALK$' "the free camera"
expect "$(after 'pick MON_Slime')" '^  model MON_Slime_L1_Skin\(Clone\) at=' "the monster shown"
expect "$(after 'press _btnAnimationList')" ' animations=\[Attack_01_01, .*Idle_01_01, .*Stun_01_01\] ' "the monster's animations"
expect "$(after 'pick Attack_01_01')" '^  animation Attack_01_01 time=0.00/0.90 ' "the picked animation"
expect "$(after 'press _animationProgress/_btnAnimationPause')" '^  animation Attack_01_01 time=0.[1-9][0-9]/0.90 playing$' "played on"
s1="$(after 'press _animationProgress/_btnAnimationPause' 2 | sed -n 's/^  animation .* time=\([0-9.]*\).* paused$/\1/p')"
s2="$(after 'wait 2' | sed -n 's/^  animation .* time=\([0-9.]*\).*/\1/p')"
[ -n "$s1" ] && [ "$s1" == "$s2" ] || { echo "FAIL: the pause holds the time ($s1, $s2)"; fail=1; }
expect "$(after 'pick PET_Cat')" '^  model PET_Cat_L1_Skin\(Clone\) at=' "the pet shown"
expect "$opened" '^  world WORLD_AssetTester_01$' "the tester's own world"
# The worlds are the content's scenes; a pick opens one in place of the tester's.
expect "$(after 'press _assetControl/_btnWorld')" '^  assets WORLD list=\[.*WORLD_BattleSimulator_01.*\]$' "the world list"
expect "$(after 'wait 2' 2)" '^  world WORLD_BattleSimulator_01$' "the picked world opened"
grep -q '^end frames=[0-9]*$' "$work/out" || { echo "FAIL: no end line"; fail=1; }

printf 'press _btnAsset\npick Nobody\n' > "$work/nolabel.txt"
printf 'choose _btnAsset All\n' > "$work/nolist.txt"
printf 'choose _btnAsset\n' > "$work/nooption.txt"
cases=(
  "0|asset-screen --assets DIR|--help"
  "0|asset-screen --assets DIR|asset-screen --help"
  "2|asset-screen reads no --content|asset-screen --content $fx --assets $fx --script $script"
  "2|--script is missing|asset-screen --assets $fx"
  "2|line 2: Nobody is not listed|${run[*]} --script $work/nolabel.txt"
  "2|the start panel did not open within 1 frames|${run[*]} --script $script --frames 1"
  "2|line 1: the screen has no drop-down _btnAsset|${run[*]} --script $work/nolist.txt"
  "2|line 1: choose needs a part and an option|${run[*]} --script $work/nooption.txt"
)
run_cases "$tool" "${cases[@]}"
[ $fail == 0 ] && echo "all asset-screen cases pass"
exit $fail
