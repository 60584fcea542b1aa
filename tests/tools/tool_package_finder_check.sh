#!/usr/bin/env bash
# `vorn-tool package-finder`: the matching packages (contents compared as
# multisets), the byte-exact report, reports never replaced, and the exit
# statuses.
# usage: tool_package_finder_check.sh <vorn-tool> <source dir>
set -uo pipefail
tool="$1"; src="$2"; fx="$src/tests/fixtures/tools/package_finder"
fail=0
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
mkdir -p "$work/content" "$work/out" "$work/bad"
python3 "$src/tests/fixtures/client/write_road_tables.py" "$src/tables/schema" "$fx/rows.json" \
  "$work/content/PatchTable.bytes" || { echo "FAIL: cannot write the fixture's patch stream"; exit 1; }
head -c 200 "$work/content/PatchTable.bytes" > "$work/bad/PatchTable.bytes"
reports="$work/out/Tool_PackageItemFinder"

# run <want status> <text the output must hold> <arguments...>; the report it wrote in $report.
run() {
  local want="$1" text="$2"; shift 2
  out="$("$tool" package-finder "$@" 2>&1)"; got=$?
  report="$(sed -n 's/^saved \(.*\) packages [0-9]*$/\1/p' <<<"$out")"
  if [ "$got" != "$want" ] || [[ "$out" != *"$text"* ]]; then
    echo "FAIL: package-finder $*: status $got (want $want), output:"; echo "$out" | tail -4; fail=1
  fi
}
line1() { sed -n 1p "$report" | sed 's/^\xef\xbb\xbf//'; }

# 5 and 7 find the boxes of 7+5 and 5+7 (not 5+7+9), in table order.
run 0 $'package 9001\npackage 9005\npackage 9006\nsaved ' --content "$work/content" --items 5,7 --out "$work/out"
cmp "$fx/PackageItemFinder_5_7.expected.csv" "$report" || { echo "FAIL: the 5,7 report differs"; fail=1; }
[[ "$report" =~ /Tool_PackageItemFinder/PackageItemFinder_[0-9]{8}_[0-9]{6}(_[0-9]+)?\.csv$ ]] ||
  { echo "FAIL: report name $report"; fail=1; }
# The same search again: a second report, the first one kept.
first="$report"
run 0 'packages 3' --content "$work/content" --items 5,7 --out "$work/out"
[ "$report" != "$first" ] && cmp -s "$first" "$report" || { echo "FAIL: the second report replaced the first"; fail=1; }
[ "$(ls "$reports" | wc -l)" == 2 ] || { echo "FAIL: not two reports"; fail=1; }
# Repeats count: 5 and 5 find the box of 5+5, never the one of 5+9.
run 0 $'package 9004\nsaved ' --content "$work/content" --items 5,5 --out "$work/out"
[ "$(sed -n 6p "$report")" == "9004,,," ] && [ "$(sed -n 7p "$report")" == "" ] || { echo "FAIL: 5,5 report"; fail=1; }
# The first line lists the entries last entered first, each with a comma.
run 0 'packages 0' --content "$work/content" --items 1,2,3 --out "$work/out"
[ "$(line1)" == "InputIndex,3,2,1," ] || { echo "FAIL: first line $(line1)"; fail=1; }
# No entries: no package, the first line alone, three empty lines and the header.
run 0 'packages 0' --content "$work/content" --items "" --out "$work/out"
[ "$(line1)" == "InputIndex," ] && [ "$(sed -n 2,4p "$report" | tr -d '\n')" == "" ] &&
  [ "$(sed -n 5p "$report")" == "FindPackageIndex,ItemAssetName,itemKey,ItemName" ] && [ "$(wc -l < "$report")" == 5 ] ||
  { echo "FAIL: empty search report"; fail=1; }
# A negative index is defused like any field that a spreadsheet reads as a formula.
run 0 'packages 0' --content "$work/content" --items -5 --out "$work/out"
[ "$(line1)" == "InputIndex,'-5," ] || { echo "FAIL: negative entry $(line1)"; fail=1; }

run 3 'no patch table file' --content "$work/nowhere" --items 5 --out "$work/out"
run 2 'is not a patch table stream' --content "$work/bad" --items 5 --out "$work/out"
run 2 '--out /no/such/folder is not a folder' --content "$work/content" --items 5 --out /no/such/folder
run 2 '--items 5x is not an integer' --content "$work/content" --items 5,5x --out "$work/out"
run 2 '--items 5, ends with a comma' --content "$work/content" --items 5, --out "$work/out"
run 2 '--items is missing' --content "$work/content" --out "$work/out"
run 2 '--out is missing' --content "$work/content" --items 5
run 2 '--content is missing' --items 5 --out "$work/out"
many="$(seq -s, 1 1001)"
run 2 '--items holds more than 1000 items' --content "$work/content" --items "$many" --out "$work/out"
# A report that cannot be written is reported, not taken for success.
mkdir "$work/taken"; touch "$work/taken/Tool_PackageItemFinder" "$work/file"
run 2 "$work/taken/Tool_PackageItemFinder is not a folder" --content "$work/content" --items 5 --out "$work/taken"
run 2 "--out $work/file is not a folder" --content "$work/content" --items 5 --out "$work/file"
run 0 'package-finder --content DIR --items N,N,... --out DIR' --help
[ $fail == 0 ] && echo "all package-finder cases pass"
exit $fail
