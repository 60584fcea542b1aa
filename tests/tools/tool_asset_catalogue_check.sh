#!/usr/bin/env bash
# `vorn-tool asset-catalogue`: the fixture catalogue's keys by kind (prefix
# order, "_" and "_Mesh" drops, "_L1_Skin"/"_L1_Mesh" folding, first place
# kept), common bases and a hero's controllers, against the committed list;
# and the exit statuses.
# usage: tool_asset_catalogue_check.sh <vorn-tool> <source dir>
set -uo pipefail
# shellcheck source=tool_cases.sh
source "$(dirname "$0")/tool_cases.sh"
tool="$1"; fx="$2/tests/fixtures/tools/assets"
fail=0
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
"$tool" asset-catalogue --content "$fx" --controllers PC_Knight_01 --controllers PC_Nobody > "$work/out" 2>"$work/err" ||
  { echo "FAIL: status $?"; cat "$work/err"; fail=1; }
diff -u "$fx/expected.txt" "$work/out" || { echo "FAIL: the catalogue differs"; fail=1; }
mkdir "$work/bad" "$work/empty"; echo '{"Locations": [{"PrimaryKey": 1}]}' > "$work/bad/catalogue.json"
echo '{"Locations": []}' > "$work/empty/catalogue.json"
cases=(
  "3|no content catalogue $work/catalogue.json|asset-catalogue --content $work"
  "2|$work/bad/catalogue.json: |asset-catalogue --content $work/bad"
  "2|--content is missing|asset-catalogue"
  "2|--content /no/such is not a folder|asset-catalogue --content /no/such"
  "0|controllers PC 0|asset-catalogue --content $work/empty --controllers PC"
  "0|asset-catalogue --content DIR|asset-catalogue --help"
)
run_cases "$tool" "${cases[@]}"
# A kind without keys has no list at all.
[ "$("$tool" asset-catalogue --content "$work/empty" 2>/dev/null)" == "" ] || { echo "FAIL: empty catalogue lists"; fail=1; }
[ $fail == 0 ] && echo "all asset-catalogue cases pass"
exit $fail
