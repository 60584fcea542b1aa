#!/usr/bin/env bash
# `vorn-tool stats`: each case of the fixture against the totals of the
# independent float32 reference (expected.txt, written by reference.py), and
# the exit statuses of bad input (2) and missing table data (3).
# usage: tool_stats_check.sh <vorn-tool> <stats fixture dir> <arena tables dir>
set -uo pipefail
tool="$1"; fx="$2"; arena="$3"
fail=0
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT

# Totals: the tool's lines with the decimals dropped, against the reference.
: > "$work/got.txt"
while IFS= read -r line; do
  [[ -z "$line" || "$line" == \#* ]] && continue
  echo "case $line" >> "$work/got.txt"
  # shellcheck disable=SC2086
  "$tool" stats --content "$fx" $line 2>"$work/err" > "$work/out"; st=$?
  if [ $st != 0 ]; then echo "FAIL: stats $line: status $st"; tail -3 "$work/err"; fail=1; fi
  grep -v '^hero ' "$work/out" | sed -E 's/ [^ ]+ \(([0-9a-f]{8})\)$/ \1/' >> "$work/got.txt"
done < "$fx/cases.txt"
if ! diff -u "$fx/expected.txt" "$work/got.txt"; then echo "FAIL: totals differ from the reference"; fail=1; fi

# Two runs print the same text.
a="$("$tool" stats --content "$fx" --hero 1001 --level 30 --stance 2001 2>/dev/null)"
b="$("$tool" stats --content "$fx" --hero 1001 --level 30 --stance 2001 2>/dev/null)"
[ "$a" == "$b" ] && [[ "$a" == "hero 1001 tier NOVICE level 30 stance 2001 passives 3"* ]] ||
  { echo "FAIL: the header or a second run differs: $a"; fail=1; }

# Tables without the two defence constants: missing table data.
partial="$work/partial"; mkdir "$partial"; cp "$fx"/*.json "$partial/"
python3 -c "import json,sys; p=sys.argv[1]; r=json.load(open(p)); json.dump([x for x in r if x['TYPE'] not in ('DEF_CONSTANT','BLK_PROB_LEVEL_CONSTANT')], open(p,'w'))" "$partial/ConstantTable.json"
broken="$work/broken"; mkdir "$broken"; cp "$fx"/*.json "$broken/"; echo '[{"TYPE": ' > "$broken/ConstantTable.json"

# expected status | text the output must hold | arguments
cases=(
  "0|stats --content DIR --hero N --level N|--help"
  "0|--content DIR    folder of table data|help"
  "0|exit status: 0 done, 2 bad input, 3 table data missing|--help"
  "0|stats --content DIR --hero N|stats --help"
  "3|ConstantTable has no row DEF_CONSTANT, BLK_PROB_LEVEL_CONSTANT|stats --content $partial --hero 1001 --level 3"
  "3|CharacterLevelTable has no row for character 1001 tier SQUIRE|stats --content $fx --hero 1001 --level 3 --tier SQUIRE"
  "3|CharacterLevelTable has no row for character 7 tier NOVICE|stats --content $fx --hero 7 --level 3"
  "3|StanceBasicTable has no stance 2002 with a passive skill|stats --content $fx --hero 1001 --level 3 --stance 2002"
  "3|StanceBasicTable has no stance 9 with a passive skill|stats --content $fx --hero 1001 --level 3 --stance 9"
  "2|ConstantTable|stats --content $broken --hero 1001 --level 3"
  "2|--content is missing|stats --hero 1001 --level 3"
  "2|--content /no/such/folder is not a folder|stats --content /no/such/folder --hero 1001 --level 3"
  "2|--hero is missing|stats --content $fx --level 3"
  "2|--level is missing|stats --content $fx --hero 1001"
  "2|--level 0 is outside 1..2147483647|stats --content $fx --hero 1001 --level 0"
  "2|--level 2147483648 is outside|stats --content $fx --hero 1001 --level 2147483648"
  "2|--level 3x is not an integer|stats --content $fx --hero 1001 --level 3x"
  "2|--level is given twice|stats --content $fx --hero 1001 --level 3 --level 4"
  "2|--tier KNIGHT is not a tier name|stats --content $fx --hero 1001 --level 3 --tier KNIGHT"
  "2|--item ATK_IN is not KIND=VALUE|stats --content $fx --hero 1001 --level 3 --item ATK_IN"
  "2|--item NOPE=1: no ability kind NOPE|stats --content $fx --hero 1001 --level 3 --item NOPE=1"
  "2|--buff nan is not a finite number|stats --content $fx --hero 1001 --level 3 --buff ATK_IN=nan"
  "2|--atk-equip 1e39 is not a finite number|stats --content $fx --hero 1001 --level 3 --atk-equip 1e39"
  "2|--seed 2147483648 is outside|stats --content $fx --hero 1001 --level 3 --seed 2147483648"
  "2|--dt 0 is not above 0|stats --content $fx --hero 1001 --level 3 --dt 0"
  "2|--frames needs a value|stats --content $fx --hero 1001 --level 3 --frames"
  "2|unknown option --bogus|stats --content $fx --bogus 1"
  "0|attacker ATK 1|stats --content $fx --hero 1001 --level 1 --data-dir $work --seed 5 --dt 0.25 --frames 10"
)
for c in "${cases[@]}"; do
  IFS='|' read -r want text args <<<"$c"
  # shellcheck disable=SC2086
  out="$("$tool" $args 2>&1)"; got=$?
  if [ "$got" != "$want" ] || [[ "$out" != *"$text"* ]]; then
    echo "FAIL: vorn-tool $args: status $got (want $want), output:"; echo "$out" | tail -5; fail=1
  fi
done
# The arena fixture lacks the same two constants.
"$tool" stats --content "$arena" --hero 1001 --level 3 >/dev/null 2>&1; [ $? == 3 ] || { echo "FAIL: arena tables not refused with 3"; fail=1; }
[ $fail == 0 ] && echo "all stats cases pass"
exit $fail
