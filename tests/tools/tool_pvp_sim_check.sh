#!/usr/bin/env bash
# `vorn-tool pvp-sim`: the fixture teams' fight against its committed stream
# and winner, the stronger team winning from either side, the same hash on a
# second run, and the exit statuses of bad team files (2) and missing rows (3).
# usage: tool_pvp_sim_check.sh <vorn-tool> <source dir>
set -uo pipefail
# shellcheck source=tool_cases.sh
source "$(dirname "$0")/tool_cases.sh"
tool="$1"; fx="$2/tests/fixtures/tools/pvp"
fail=0
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
"$tool" pvp-sim --content "$fx/tables" --blue "$fx/strong.json" --red "$fx/weak.json" > "$work/out" 2>"$work/err" ||
  { echo "FAIL: status $?"; tail -3 "$work/err"; fail=1; }
diff -u "$fx/strong-weak.stream" "$work/out" > /dev/null ||
  { echo "FAIL: the stream differs"; diff -u "$fx/strong-weak.stream" "$work/out" | head -20; fail=1; }
[ "$(tail -2 "$work/out" | head -1)" == "BlueTeam Win !!" ] || { echo "FAIL: the strong blue team does not win"; fail=1; }
swapped="$("$tool" pvp-sim --content "$fx/tables" --blue "$fx/weak.json" --red "$fx/strong.json" --quiet 2>&1)"
[ "$(echo "$swapped" | tail -2 | head -1)" == "RedTeam Win !!" ] || { echo "FAIL: swapped sides: $swapped"; fail=1; }
again="$("$tool" pvp-sim --content "$fx/tables" --blue "$fx/strong.json" --red "$fx/weak.json" --quiet 2>&1 | tail -1)"
[ "$again" == "$(tail -1 "$work/out")" ] || { echo "FAIL: a second run differs: $again"; fail=1; }
# The battle power comes from the arena stats: equipment raises it.
p0="$(awk '$1 == "blue" && $2 == "actor=1" { print $6 }' "$work/out")"
[ -n "$p0" ] && [ "$p0" != "power=0" ] || { echo "FAIL: no battle power for the first blue hero: '$p0'"; fail=1; }

printf '{"heroes": []}' > "$work/empty.json"
printf '{"heroes": [{"character": 1001, "equip": [0]}]}' > "$work/item0.json"
printf '{"heroes": [{"character": 9999}]}' > "$work/missing.json"
printf '{"heroes": [{"character": 1001}], "formation": 7}' > "$work/formation.json"
cases=(
  "0|pvp-sim --content DIR --blue FILE --red FILE|--help"
  "2|--red is missing|pvp-sim --content $fx/tables --blue $fx/strong.json"
  "2|--blue $work is not a file|pvp-sim --content $fx/tables --blue $work --red $fx/weak.json"
  "2|heroes: is not a list of one to three heroes|pvp-sim --content $fx/tables --blue $work/empty.json --red $fx/weak.json"
  "2|heroes[0].equip[0]: is not an item index|pvp-sim --content $fx/tables --blue $fx/strong.json --red $work/item0.json"
  "3|--red: CharacterBasicTable has no character 9999|pvp-sim --content $fx/tables --blue $fx/strong.json --red $work/missing.json"
  "3|--blue: ArenaFormationTable has no formation 7 at level 1|pvp-sim --content $fx/tables --blue $work/formation.json --red $fx/weak.json"
  "3|ArenaSeasonTable has no season 5|pvp-sim --content $fx/tables --blue $fx/strong.json --red $fx/weak.json --season 5"
)
run_cases "$tool" "${cases[@]}"
[ $fail == 0 ] && echo "all pvp-sim cases pass"
exit $fail
