#!/usr/bin/env bash
# `vorn-tool asset-check`: a fixture catalogue with planted gaps (no skin,
# no stance controller, no attack effect, no weapon mesh, no base nor common
# base, a controller without a document) reported exactly, the animation list
# and a monster's skill chains against the committed report; the exit statuses.
# usage: tool_asset_check_check.sh <vorn-tool> <source dir>
set -uo pipefail
# shellcheck source=tool_cases.sh
source "$(dirname "$0")/tool_cases.sh"
tool="$1"; fx="$2/tests/fixtures/tools/asset_check"
fail=0
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
"$tool" asset-check --content "$fx" > "$work/out" 2>"$work/err" || { echo "FAIL: status $?"; cat "$work/err"; fail=1; }
diff -u "$fx/expected.txt" "$work/out" || { echo "FAIL: the report differs"; fail=1; }
# A controller document that does not read, or that names a file outside the folder.
mkdir -p "$work/bad/Assets" "$work/out_of"
loc() { printf '{"PrimaryKey": "%s", "InternalId": "%s", "ResourceType": "Asset", "Keys": ["%s"]}' "$2" "$2" "$1"; }
printf '{"Locations": [%s, %s]}' "$(loc MON_Bat_01_L1_Skin Assets/s.prefab)" "$(loc MON_Bat_01_Controller Assets/c.json)" \
  > "$work/bad/catalogue.json"
echo '{"kind": "AnimatorController", "clips": [{"name": "x", "length": -1}]}' > "$work/bad/Assets/c.json"
printf '{"Locations": [%s, %s]}' "$(loc MON_Bat_01_L1_Skin Assets/s.prefab)" "$(loc MON_Bat_01_Controller ../bad/Assets/c.json)" \
  > "$work/out_of/catalogue.json"
cases=(
  "2|$work/bad/Assets/c.json: |asset-check --content $work/bad"
  "2|names ../bad/Assets/c.json, outside the content folder|asset-check --content $work/out_of"
  "3|no content catalogue $work/catalogue.json|asset-check --content $work"
  "2|--content is missing|asset-check"
  "2|unknown option --controllers|asset-check --content $fx --controllers PC"
  "0|asset-check --content DIR|asset-check --help"
  "0|asset-check --content DIR|--help"
)
run_cases "$tool" "${cases[@]}"
[ $fail == 0 ] && echo "all asset-check cases pass"
exit $fail
