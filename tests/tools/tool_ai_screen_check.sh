#!/usr/bin/env bash
# `vorn-tool ai-screen`: the AI simulator's scene opened as a developer opens
# it and its screen played: heroes put into the lowest free slot of each
# side, one taken out, a hero whose pawn cannot be made refused, the battle
# started and started again; then the exit statuses of bad command lines.
# usage: tool_ai_screen_check.sh <vorn-tool> <source dir> <baked nav dir>
set -uo pipefail
# shellcheck source=screen_cases.sh
source "$(dirname "$0")/screen_cases.sh"
screen "$1" "$2/tests/fixtures/tools/ai_screen" "$3" MAP_AISimulator_01
# The simulator's own heroes replace the arena tables' heroes.
run=(ai-screen --tables "$2/tests/fixtures/arena/tables" --tables "$fx" --assets "$2/tests/fixtures/client/content"
     --assets "$2/tests/fixtures/tools/battle_screen" --assets "$fx" --assets "$work/nav")
play "${run[@]}"

opened="$(awk '$1 == "step" { exit } /^  / { print }' "$work/out")"
expect "$opened" '^  home \[Duelist, -, -\] list=hidden$' "the home leader"
expect "$opened" '^  away \[Sorcerer, -, -\] list=hidden$' "the away leader"
expect "$opened" '^  hero pawn=1003 at=-6.0,0.0$' "the home leader's pawn"
expect "$opened" '^  hero pawn=2003 at=6.0,0.0$' "the away leader's pawn"
expect "$(after 'press _btnLeftCharacterList')" ' list=\[Duelist, Sorcerer, Cleric, Caller, Unmade\]$' "the hero list"
s="$(after 'pick Cleric')"
expect "$s" '^  home \[Duelist, Cleric, -\] list=hidden$' "the cleric in slot 2"
expect "$s" '^  hero pawn=1103 ' "the cleric's pawn"
expect "$(after 'pick Caller')" '^  home \[Duelist, Cleric, Caller\] ' "the caller in slot 3"
s="$(after 'pick Caller' 2)"
expect "$s" '^  away \[Sorcerer, Caller, -\] list=hidden$' "the away caller"
expect "$s" '^  hero pawn=2103 ' "the away caller's pawn"
s="$(after 'press _leftCharacterInfos/2/_btnRemove')"
expect "$s" '^  home \[Duelist, Cleric, -\] ' "the removal"
refuse "$s" '^  hero pawn=1203 ' "the removed hero's pawn stays"
s="$(after 'pick Unmade')"
expect "$s" '^  home \[Duelist, Cleric, -\] ' "a hero whose pawn cannot be made takes no slot"
grep -q 'RentPawn fail : tableIndex = 1000900100' "$work/err" || { echo "FAIL: the refused pawn is not said"; fail=1; }
expect "$(after 'press _btnStart')" '^  battle running ticks=[1-9][0-9]*$' "the battle starts"
t1="$(after 'wait 3' | sed -n 's/^  battle running ticks=//p')"
[ -n "$t1" ] && [ "$t1" -ge 30 ] || { echo "FAIL: ten ticks a second ($t1)"; fail=1; }
grep -q '^end frames=[0-9]*$' "$work/out" || { echo "FAIL: no end line"; fail=1; }

cases=(
  "0|ai-screen --tables DIR|--help"
  "2|--tables is missing|ai-screen --assets $fx --script $script"
  "2|ai-screen reads --tables, not --content|ai-screen --content $fx --tables $fx --assets $fx --script $script"
  "2|--tables $work/none is not a folder|ai-screen --tables $work/none --assets $fx --script $script"
)
run_cases "$tool" "${cases[@]}"
[ $fail == 0 ] && echo "all ai-screen cases pass"
exit $fail
