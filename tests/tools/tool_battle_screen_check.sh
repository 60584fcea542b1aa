#!/usr/bin/env bash
# `vorn-tool battle-screen`: the battle simulator's scene opened as a
# developer opens it and its screen played through a developer's session:
# the hero lists and their search, followers put in and taken out, the
# monster count and kind, the boss keys before and after the fix-target by
# button and keypad, the developer keys, a pet, the monsters' AI, the
# leader's skills, stances and clothes, the descriptions, a kill and the
# monsters' return, the history cleared, the hunting party's local blows
# and, in a second run on the same data folder, the history kept; then the
# exit statuses of bad command lines and scripts.
# usage: tool_battle_screen_check.sh <vorn-tool> <source dir> <baked nav dir>
set -uo pipefail
# shellcheck source=screen_cases.sh
source "$(dirname "$0")/screen_cases.sh"
# The map's floor: the flat fixture square under the simulator map's key.
screen "$1" "$2/tests/fixtures/tools/battle_screen" "$3" MAP_BattleSimulator_01
client="$2/tests/fixtures/client/content"; shown=12
mkdir -p "$work/data"
run=(battle-screen --content "$fx" --assets "$client" --assets "$fx" --assets "$work/nav")
play "${run[@]}" --data-dir "$work/data"

opened="$(awk '$1 == "step" { exit } { print }' "$work/out")"
expect "$opened" '^  screen count=1 ai=off cooltime=on fix=hidden keys=\[\] list=hidden$' "the opening screen"
expect "$opened" '^  control 0 pawn=1 stances=\[on,off\] skills=\[3100100100,3100100200\]$' "the leader's control"
expect "$opened" '^  hero slot=0 pawn=1 hero=1000100100 ' "the leader in slot 0"
expect "$opened" '^  monster point=1 id=[0-9]+ kind=10004 hp=50 buffs=0 ai=off at=0.0,12.0$' "the first monster at its point"
[ "$(count "$opened" '^  (monster|hero) ')" == 2 ] || { echo "FAIL: more than one hero and one monster at the start"; fail=1; }

# The hero list, by name and by initial consonants.
search() { after "type _scrollPanel/_ipfSearch${1:+ $1}" "${2:-1}" | sed -n 's/.* list=//p'; }
[ "$(after 'press _btnLeaderCharacterScroll' | sed -n 's/.* list=//p')" == "[기사(1000100100), 궁수(1000100200), Mage(1000100300)]" ] &&
  [ "$(search 수)" == "[궁수(1000100200)]" ] && [ "$(search ㄱㅅ)" == "[기사(1000100100), 궁수(1000100200)]" ] &&
  [ "$(search Ma)" == "[Mage(1000100300)]" ] && [ "$(search)" == "[기사(1000100100), 궁수(1000100200), Mage(1000100300)]" ] ||
  { echo "FAIL: the hero list's search"; fail=1; }
expect "$(after 'press _btnLeaderCharacterScroll' 2)" ' list=hidden$' "the list's own button closes it"

# Followers: each with its control; the removed one goes with its control.
s="$(after 'wait 1' 2)"
expect "$s" '^  hero slot=1 pawn=2 hero=1000100200 ' "the archer in slot 1"
expect "$s" '^  hero slot=2 pawn=3 hero=1000100300 ' "the mage in slot 2"
expect "$s" '^  control 1 pawn=2 stances=\[on\] skills=\[3100200100\]$' "the archer's control"
s="$(after 'press _btnFollow1CharacterRemove')"
refuse "$s" '^  (hero slot=1|control 1) ' "the removed follower or its control stays"
expect "$s" '^  hero slot=2 pawn=3 ' "the other follower goes too"

# The count never goes below 1; two presses fill three points.
expect "$(after 'press _btnCountDown')" ' count=1 ' "the count below 1"
s="$(after 'press _btnCountUp' 2)"
expect "$s" ' count=3 ' "two presses up"
[ "$(count "$s" '^  monster point=[123] ')" == 3 ] || { echo "FAIL: three monsters for a count of 3"; fail=1; }
# The monster list by name; the pick replaces every monster and is kept in the history.
[ "$(after 'press _btnMonsterScroll' | sed -n 's/.* list=//p')" == "[Ash(10006), Dilos(10010), Stone(10007), 고블린(10004)]" ] ||
  { echo "FAIL: the monster list"; fail=1; }
s="$(after 'wait 1' 3)"
[ "$(count "$s" '^  monster point=[123] id=[0-9]+ kind=10010 hp=900 ')" == 3 ] || { echo "FAIL: the picked kind"; echo "$s"; fail=1; }
expect "$s" '^  history heroes=\[Mage\(1000100300\), 궁수\(1000100200\)\] monsters=\[Dilos\(10010\)\]$' "the history, newest first"

# The boss keys: nothing before the fix-target, then one cast a monster a
# key at the leader, from the screen's buttons and the keypad; a key with
# no skill lets nothing through.
refuse "$(after 'key Keypad2')" ' cast ' "a key before the fix-target casts"
expect "$(after 'press _btnFixSkillTarget')" ' fix=shown keys=\[1,2\] ' "the fix shows keys 1 and 2"
for c in "press _skillBtns/_btnBossSkills/0|3200100700" "press _skillBtns/_btnBossSkills/1|3200101000" \
         "key Keypad2|3200101000|2" "key Keypad1|3200100700"; do
  IFS='|' read -r step skill k <<<"$c"
  [ "$(count "$(after "$step" "${k:-1}")" " cast pawn=[0-9]+ skill=$skill target=1$")" == 3 ] ||
    { echo "FAIL: $step: not one cast of $skill for each monster"; fail=1; }
done
refuse "$(after 'key Keypad3')" ' cast ' "key 3 carries no skill"
# F7 buffs every monster; C rents a hero.
[ "$(count "$(after 'key F7')" '^  monster .* buffs=1 ')" == 3 ] || { echo "FAIL: F7's buff"; fail=1; }
expect "$(after 'wait 0.5')" '^  rented heroes=1$' "C rents a hero"

# The pet list has no search; the cat comes beside the leader, not into the history.
expect "$(after 'press _btnPetSummon')" ' list=\[Cat\(500\)\]$' "the pet list"
s="$(after 'wait 1' 4)"
expect "$s" '^  pet index=500 ' "the cat stands"
expect "$s" ' monsters=\[Dilos\(10010\)\]$' "the pet kept out of the history"

# The monsters' AI: on, they leave their points; off again.
expect "$(after 'press _optionPanel/_tglMonsterAI')" '^  monster point=1 .* ai=on ' "the AI toggle"
s="$(after 'wait 6')"
[ "$(grep -E '^  monster ' <<<"$s" | grep -c -v -E 'at=(0.0|-4.0|4.0),12.0$')" -ge 1 ] ||
  { echo "FAIL: no monster wandered with the AI on"; echo "$s"; fail=1; }
refuse "$(after 'press _optionPanel/_tglMonsterAI' 2)" ' ai=on ' "the AI switched off"

# The leader's skills: no target, no marker; the cool-time toggle; the stance.
refuse "$(after 'press _controlSkills/0/_skillSets/0/SkillSlot/0/_btnSelect')" '\+reserved' "a skill without a target reserved"
expect "$(after 'press _optionPanel/_tglSkillCoolTime')" ' cooltime=off ' "the cool-time toggle off"
expect "$(after 'press _optionPanel/_tglSkillCoolTime' 2)" ' cooltime=on ' "the cool-time toggle on again"
expect "$(after 'press _controlSkills/0/_btnStances/1')" '^  control 0 pawn=1 stances=\[off,on\] skills=\[3100100300\]$' "the stance change"
# The descriptions of the party's skills and the leader's clothes.
expect "$(after 'press _skilltooltip')" '^  skills \[<color=#72FF00>Rush</color>\|Charges ahead\.\|, <color=#72FF00>Shot</color>\|One arrow\.\|\]$' "the descriptions"
expect "$(after 'press _costumeTooltipBtn')" '^  costumes \[Red coat, Long sword\]$' "the costumes"
s="$(after 'wait 1' 5)"
expect "$s" '^  hero slot=0 pawn=1 hero=1000100100 ' "the leader rebuilt in its clothes"
expect "$s" '^  control 0 pawn=1 stances=\[on,off\] ' "the rebuilt leader's control"

# Keypad minus kills the monsters where they stand; they go, each point
# stands its monster again under its id a second later, and the next count
# stands new ones.
s="$(after 'key KeypadMinus')"
[ "$(count "$s" '^  monster .* hp=-1 ')" == 3 ] || { echo "FAIL: the kill"; fail=1; }
killed="$(sed -n 's/^  monster point=\([123]\) id=\([0-9]*\) .*/\1 \2/p' <<<"$s")"
refuse "$(after 'wait 3')" '^  monster .* hp=[0-9]' "the killed monsters stay"
back="$(sed -n 's/^  monster point=\([123]\) id=\([0-9]*\) kind=10010 hp=900 .*/\1 \2/p' <<<"$(after 'wait 2.5')")"
[ -n "$killed" ] && [ "$back" == "$killed" ] ||
  { echo "FAIL: the killed monsters' return: [$killed] then [$back]"; fail=1; }
s="$(after 'wait 1' 6)"
expect "$s" ' count=4 ' "the count after the kill"
[ "$(count "$s" '^  monster point=[1-4] id=[0-9]+ kind=10010 hp=900 ')" == 4 ] || { echo "FAIL: new monsters after the kill"; fail=1; }
expect "$(after 'press _curUseClearBtn')" '^  history heroes=\[\] monsters=\[\]$' "the history cleared"

# The hunting party's blows land here with no server: 1 each, and the
# mage's bleed 2 a tick (the first with the blow); the monster they hit
# strikes back.
s="$(after 'wait 2')"
hit="$(sed -n 's/^  frame [0-9]* cast pawn=1 skill=3100100000 target=\([0-9]*\)$/\1/p' <<<"$s" | head -1)"
[ -n "$hit" ] || { echo "FAIL: the hunting leader struck nothing"; echo "$s"; fail=1; }
expect "$s" "^  frame [0-9]+ cast pawn=3 skill=3100200000 target=$hit$" "the mage strikes the leader's target"
expect "$s" "^  monster point=[0-9] id=$hit kind=10010 hp=89[0-7] buffs=1 " "the blows and the bleed on the monster hit"
expect "$s" "^  frame [0-9]+ cast pawn=$hit skill=0 target=[13]$" "the monster hit strikes back"
expect "$(after 'wait 4')" '^  hero slot=[02] pawn=[13] hero=[0-9]+ hp=99[0-9]/' "the monster's blow on a hero"
grep -q '^end frames=[0-9]*$' "$work/out" || { echo "FAIL: no end line"; fail=1; }

# The history survives a restart on the same data folder.
printf 'press _btnMonsterScroll\npick Stone(10007)\n' > "$work/pick.txt"
printf 'wait 0.1\n' > "$work/look.txt"
"$tool" "${run[@]}" --script "$work/pick.txt" --data-dir "$work/data" > /dev/null 2>&1 &&
  "$tool" "${run[@]}" --script "$work/look.txt" --data-dir "$work/data" 2>/dev/null | head -3 |
  grep -q -x '  history heroes=\[\] monsters=\[Stone(10007)\]' || { echo "FAIL: the history after a restart"; fail=1; }

# A fresh run: the leader's skill is reserved by a press and let go by the
# next (the cool-time toggle of the session above leaves the checks off, so
# its presses reserve nothing).
script="$fx/Scripts/reserve.txt"
play "${run[@]}" --data-dir "$work/data"
expect "$(after 'wait 0.1')" '^  control 0 pawn=1 stances=\[on,off\] skills=\[3100100100,3100100200\+reserved\]$' "the leader's skill reserved"
expect "$(after 'wait 0.2')" '^  control 0 pawn=1 stances=\[on,off\] skills=\[3100100100,3100100200\]$' "the reservation let go"
expect "$(after 'press _controlSkills/0/_skillSets/0/SkillSlot/1/_btnSelect' 3)" '^  control 0 pawn=1 .* skills=\[3100100100,3100100200\+reserved\]$' "reserved again"
script="$fx/Scripts/developer.txt"

# The frame limit ends the run after the step it falls in.
"$tool" "${run[@]}" --script "$script" --frames 200 2>/dev/null | grep -q '^stopped at the frame limit$' ||
  { echo "FAIL: --frames"; fail=1; }

printf 'press _btnNothing\n' > "$work/nopart.txt"
printf 'press _btnMonsterScroll\npick Nobody(1)\n' > "$work/nolabel.txt"
printf 'press _btnPetSummon\ntype _scrollPanel/_ipfSearch x\n' > "$work/hidden.txt"
printf 'jump _btnCountUp\n' > "$work/verb.txt"
printf '# nothing\n\n' > "$work/empty.txt"
printf 'key Keypad99\n' > "$work/key.txt"
printf 'wait 0\n' > "$work/wait.txt"
printf 'wait 1e9\n' > "$work/long.txt"
printf 'type\n' > "$work/type.txt"
echo '{}' > "$work/notes.json"
cases=(
  "0|battle-screen --content DIR --assets DIR|--help"
  "0|battle-screen --content DIR --assets DIR|battle-screen --help"
  "2|--script is missing|battle-screen --content $fx --assets $fx"
  "2|--assets is missing|battle-screen --content $fx --script $script"
  "2|--content is missing|battle-screen --assets $fx --script $script"
  "2|--assets $work/none is not a folder|battle-screen --content $fx --assets $work/none --script $script"
  "2|--data-dir $work/none is not a folder|battle-screen --content $fx --assets $fx --script $script --data-dir $work/none"
  "2|$work is not a file|battle-screen --content $fx --assets $fx --script $work"
  "2|line 1: unknown step jump|battle-screen --content $fx --assets $fx --script $work/verb.txt"
  "2|the script has no steps|battle-screen --content $fx --assets $fx --script $work/empty.txt"
  "2|line 1: no key named Keypad99|battle-screen --content $fx --assets $fx --script $work/key.txt"
  "2|line 1: wait 0 is not above 0|battle-screen --content $fx --assets $fx --script $work/wait.txt"
  "2|line 1: wait 1e9 is not above 0|battle-screen --content $fx --assets $fx --script $work/long.txt"
  "2|line 1: type needs a part|battle-screen --content $fx --assets $fx --script $work/type.txt"
  "2|line 1: the screen has no part _btnNothing|${run[*]} --script $work/nopart.txt"
  "2|line 2: Nobody(1) is not listed|${run[*]} --script $work/nolabel.txt"
  "2|line 2: _scrollPanel/_ipfSearch is not shown|${run[*]} --script $work/hidden.txt"
)
run_cases "$tool" "${cases[@]}"
[ $fail == 0 ] && echo "all battle-screen cases pass"
exit $fail
