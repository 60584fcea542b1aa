#!/usr/bin/env bash
# `vorn-tool guild-mark`: decoding against the fixture's tables, packing, the
# byte-exact report (BOM, "\n", quoting, formula prefix), the report
# replaced on each save, the row cap and the exit statuses.
# usage: tool_guild_mark_check.sh <vorn-tool> <source dir>
set -uo pipefail
tool="$1"; src="$2"; fx="$src/tests/fixtures/tools/guild_mark"
fail=0
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app/Resource" "$work/app/data" "$work/content" "$work/bad"
python3 "$src/tests/fixtures/client/write_road_tables.py" "$src/tables/schema" "$fx/rows.json" \
  "$work/app/Resource/PatchTable.bytes" || { echo "FAIL: cannot write the fixture's patch stream"; exit 1; }
cp "$work/app/Resource/PatchTable.bytes" "$work/content/"
head -c 300 "$work/content/PatchTable.bytes" > "$work/bad/PatchTable.bytes"
d="$work/app/data"

expect() { # expect <want status> <text the output must hold> <arguments...>
  local want="$1" text="$2"; shift 2
  out="$("$tool" guild-mark "$@" 2>&1)"; got=$?
  if [ "$got" != "$want" ] || [[ "$out" != *"$text"* ]]; then
    echo "FAIL: guild-mark $*: status $got (want $want), output:"; echo "$out" | tail -4; fail=1
  fi
}
# (2 x 100 + 3) << 15 plus 105: crest 200 colour 3, background crest 100 colour 5.
expect 0 'mark 6652009 icon 200/3 name="=Crest,"Lion"" color="Red" bg 100/5 name="Crest_Shield" color="Blue"' --data-dir "$d" --decode 6652009
expect 0 'mark 0 icon 0/0 name="Crest_Plain" color="White" bg 0/0 name="Crest_Plain" color="White"' --content "$work/content" --decode 0
# A crest whose asset or colour has no record shows "Error"; no crest record, no names.
expect 0 'mark 9830400 icon 300/0 name="Error" color="White"' --data-dir "$d" --decode 9830400
expect 0 'mark 6782976 icon 200/7 name="=Crest,"Lion"" color="Error"' --data-dir "$d" --decode 6782976
expect 0 'mark 16384000 icon 500/0 no crest bg 0/0 name="Crest_Plain"' --data-dir "$d" --decode 16384000
# Negative indexes: the shift keeps the sign, division and remainder truncate.
expect 0 'mark -1 icon 0/-1 name="Crest_Plain" color="Minus" bg 32700/67 no crest' --data-dir "$d" --decode -1
expect 0 'mark -2147483648 icon -65500/-36 no crest bg 0/0 name="Crest_Plain"' --data-dir "$d" --decode -2147483648
expect 0 'mark 6652009' --data-dir "$d" --encode 200,3,100,5
expect 0 'mark 6652009 icon 200/3' --data-dir "$d" --encode 200,3,100,5 --decode 6652009
expect 3 'no patch table file' --data-dir "$work/nowhere/data" --decode 1
expect 2 'is not a patch table stream' --content "$work/bad" --decode 1
expect 2 'give --content or --data-dir' --decode 1
expect 2 'give --decode, --encode or --row' --data-dir "$d"
expect 2 '--row needs --data-dir' --content "$work/content" --row a=1
expect 2 '--decode 2147483648 is outside' --data-dir "$d" --decode 2147483648
expect 2 '--encode 1,2,3 is not ICON,COLOR,BG,COLOR' --data-dir "$d" --encode 1,2,3
expect 2 '--row abc is not NAME=N' --data-dir "$d" --row abc
expect 0 'guild-mark (--content DIR | --data-dir DIR)' --help

rows=(--row "Alpha=6652009" --row "=cmd=0" --row "Bad=x1" --row "Comma, Inc=6782976" --row "-5=-5")
# Each save replaces the one file whole: other rows, then the first ones again.
expect 0 "saved $d/GuildMarkInfo.csv rows 5" --data-dir "$d" "${rows[@]}"
cmp "$fx/GuildMarkInfo.expected.csv" "$d/GuildMarkInfo.csv" || { echo "FAIL: GuildMarkInfo.csv differs"; fail=1; }
expect 0 "saved $d/GuildMarkInfo.csv rows 1" --data-dir "$d" --row "Fixed=0"
want="$(printf '\xEF\xBB\xBFGuildName,MarkIdx,IconName,IconColor,BgName,BgColor\nFixed,0,Crest_Plain,White,Crest_Plain,White')"
[ "$(cat "$d/GuildMarkInfo.csv")" == "$want" ] || { echo "FAIL: a second save left other rows"; fail=1; }
expect 0 "saved $d/GuildMarkInfo.csv rows 5" --data-dir "$d" "${rows[@]}"
cmp "$fx/GuildMarkInfo.expected.csv" "$d/GuildMarkInfo.csv" || { echo "FAIL: the third GuildMarkInfo.csv differs"; fail=1; }
left="$(cd "$d" && ls -A)"
[ "$left" == "GuildMarkInfo.csv" ] || { echo "FAIL: the data folder holds $left"; fail=1; }
# A folder it cannot write into is reported, not taken for success.
expect 2 "cannot create $work/app/missing/GuildMarkInfo.csv" --content "$work/content" --data-dir "$work/app/missing" --row a=1
# At most 10,000 rows.
many=(); for i in $(seq 1 10001); do many+=(--row "g$i=$i"); done
expect 2 'more than 10000 --row rows' --data-dir "$d" "${many[@]}"
expect 0 'rows 10000' --data-dir "$d" "${many[@]:0:20000}"
[ $fail == 0 ] && echo "all guild-mark cases pass"
exit $fail
