#!/usr/bin/env bash
# The tool's command line: help, each bad argument of arena-sim refused by
# name with exit status 1 before any battle runs, and no or an unknown
# subcommand with the tool's bad-input status 2.
# usage: tool_cli_check.sh <vorn-tool> <arena fixtures dir>
set -uo pipefail
tool="$1"; fx="$2"; t="$fx/tables"
fail=0
# expected status | text the output must hold | arguments
cases=(
  "0|arena-sim --tables DIR --battle FILE|--help"
  "0|--history FILE|help"
  "1|--tables /no/such/folder is not a folder|arena-sim --tables /no/such/folder --battle $fx/battles/duel.json"
  "1|--tables is missing|arena-sim --battle $fx/battles/duel.json"
  "1|is not a stored battle|arena-sim --tables $t --history $fx/decks/duel_home.deck.bin"
  "1|--battle $fx/battles is a folder|arena-sim --tables $t --battle $fx/battles"
  "1|--home needs --away|arena-sim --tables $t --seed 1 --home $fx/decks/duel_home.deck.bin"
  "1|--away needs --home|arena-sim --tables $t --seed 1 --away $fx/decks/duel_away.deck.bin"
  "1|--generate 1000001 is outside 0..1000000|arena-sim --tables $t --generate 1000001"
  "1|--generate -1 is outside|arena-sim --tables $t --generate -1"
  "1|runs past the largest 32-bit seed|arena-sim --tables $t --generate 2 --seed 2147483647"
  "0|total battles=1 clock=1700000000|arena-sim --tables $t --generate 1 --seed 2147483647"
  "1|--seed 2147483648 is not a 32-bit integer|arena-sim --tables $t --generate 1 --seed 2147483648"
  "1|--clock 99999999999999999999 is not an integer|arena-sim --tables $t --generate 1 --clock 99999999999999999999"
  "1|--seed needs a value|arena-sim --tables $t --generate 1 --seed"
  "1|unknown option --bogus|arena-sim --tables $t --bogus"
  "2|unknown subcommand nope|nope"
  "2|usage: vorn-tool <subcommand>|"
  "1|exclude each other|arena-sim --tables $t --generate 1 --battle $fx/battles/duel.json"
  # The clock is an input: fixed and printed when not given, the option's otherwise.
  "0|hash=37bb461817a23ada clock=1700000000|arena-sim --tables $t --battle $fx/battles/duel.json --quiet"
  "0|clock=9223372036854775807|arena-sim --tables $t --battle $fx/battles/duel.json --quiet --clock 9223372036854775807"
  "0|rounds=1 clock=1700000000|arena-sim --tables $t --quiet --history $fx/decks/duel_history.bin"
)
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
# Each case runs in the background (a sanitized run takes a while); a failure leaves a file.
check() { # check <want> <text> <arguments...>
  local want="$1" text="$2"; shift 2
  out="$("$tool" "$@" 2>&1)"; got=$?
  if [ "$got" != "$want" ] || [[ "$out" != *"$text"* ]]; then
    { echo "FAIL: vorn-tool $*: status $got (want $want), output:"; echo "$out" | head -5; } > "$(mktemp "$work/fail.XXXX")"
  fi
}
for c in "${cases[@]}"; do
  IFS='|' read -r want text args <<<"$c"
  # shellcheck disable=SC2086
  check "$want" "$text" $args &
done
# Table data the battle cannot use: named errors too (the link step and the
# combo bound run inside the tool's error handling).
broken() { # broken <table> <python expression over rows r> <status> <expected text> [arena-sim arguments]
  local table="$1" edit="$2" want="$3" text="$4"; shift 4
  [ $# -gt 0 ] || set -- --battle "$fx/battles/duel.json" --quiet
  local dir; dir="$(mktemp -d "$work/t.XXXX")"; cp "$t"/*.json "$dir/"
  python3 -c "import json,sys; p=sys.argv[1]; r=json.load(open(p)); json.dump($edit, open(p,'w'))" "$dir/$table.json"
  check "$want" "$text" arena-sim --tables "$dir" "$@"
}
broken SkillAbilityTable "[x for x in r if x['SKILL_ABILITY_INDEX'] != 5101]" 1 "SkillAbilityTable has no record 5101" &
broken StanceBasicTable "[dict(x, COMBO_COUNT_01=2147483647) for x in r]" 1 \
  "StanceBasicTable 2001 COMBO_COUNT_01 2147483647 is above 100" &
broken SkillBasicTable "[dict(x, COMBO_MAX_COUNT=2147483647) for x in r]" 1 "COMBO_MAX_COUNT 2147483647 is above 100" &
broken ArenaSeasonTable "[]" 1 "\"season\" 1 is not in ArenaSeasonTable" &
# The generator with nothing left to pick from.
broken CharacterExpTable "[]" 1 "CharacterExpTable has no level" --generate 3 &
broken StanceBasicTable "[]" 1 "no character whose STANCE_INDEX01 is in StanceBasicTable" --generate 3 &
# The smallest 32-bit values wrap as the runtime's arithmetic does (the sanitizers abort otherwise).
broken SkillLevelTable "[dict(x, SPEND_SP=-2147483648) for x in r]" 0 "result seed=42" &
broken SkillAbilityValueTable "[dict(x, ABILITY_TYPE_VALUE_04=-9223372036854775808) for x in r]" 0 "result seed=42" &
broken SkillAbilityValueTable "[dict(x, ABILITY_TYPE_VALUE_05=9223372036854775807) for x in r]" 0 "result seed=42" &
# Battle files the battle cannot play, each refused naming the member.
battle() { # battle <python expression over the duel d> <expected text>
  local file; file="$(mktemp "$work/b.XXXX")"
  python3 -c "import json,sys; d=json.load(open(sys.argv[1])); json.dump($1, open(sys.argv[2],'w'))" \
    "$fx/battles/duel.json" "$file"
  check 1 "$2" arena-sim --tables "$t" --battle "$file" --quiet
}
battle "dict(d, msPerTick=9223372036854775807, totalPlayTick=9223372036854775807)" \
  '"msPerTick" 9223372036854775807 is above' &
battle "dict(d, home=dict(d['home'], chars=[]))" '"home.chars" holds 0 characters; a team has 1 to 3' &
battle "dict(d, away=dict(d['away'], chars=d['away']['chars'] * 10000))" '"away.chars" holds 10000 characters' &
battle "dict(d, home=dict(d['home'], chars=[dict(d['home']['chars'][0], stats=dict(MHP=3.4e38))]))" \
  '"home.chars[0].stats.MHP" 3.4e+38 is outside the 32-bit whole numbers' &
# A file with no end is read no further than the bound.
check 1 "--battle /dev/zero is larger than 67108864 bytes" arena-sim --tables "$t" --battle /dev/zero &
# An empty table file names the file.
empty="$(mktemp -d "$work/t.XXXX")"; cp "$t"/*.json "$empty/"; : > "$empty/ConstantTable.json"
check 1 "$empty/ConstantTable.json: empty, not a list of ConstantTable records" \
  arena-sim --tables "$empty" --battle "$fx/battles/duel.json" --quiet &
# A deck snapshot with one byte changed that leaves its formation unknown: no
# round, said why, status 1.
flipped="$work/flipped.deck.bin"
python3 -c "import sys; d=bytearray(open(sys.argv[1],'rb').read()); d[204]^=1; open(sys.argv[2],'wb').write(d)" \
  "$fx/decks/duel_home.deck.bin" "$flipped"
check 1 "no round to play: home deck 0: ArenaFormationTable has no formation" \
  arena-sim --tables "$t" --quiet --seed 42 --home "$flipped" --away "$fx/decks/duel_away.deck.bin" &
wait
if compgen -G "$work/fail.*" >/dev/null; then cat "$work"/fail.*; fail=1; fi
# --help lists every subcommand and option.
help="$("$tool" --help)"
for word in arena-sim help --tables --battle --generate --home --away --history --seed --season --clock --quiet; do
  [[ "$help" == *"$word"* ]] || { echo "FAIL: --help does not list $word"; fail=1; }
done
exit $fail
