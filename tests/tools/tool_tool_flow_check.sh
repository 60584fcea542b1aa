#!/usr/bin/env bash
# `vorn-tool tool-flow`: the tool build's start against its committed trace,
# and the order the trace must show whatever else changes: the sixteen
# managers in their order, one main object, the pre-load and post-load steps
# a frame apart for each tool scene, "TOOL_UI" as the UI root, a processed
# scene not processed again; the graphics options table; exit statuses.
# usage: tool_tool_flow_check.sh <vorn-tool> <source dir>
set -uo pipefail
# shellcheck source=tool_cases.sh
source "$(dirname "$0")/tool_cases.sh"
tool="$1"; fx="$2/tests/fixtures/tools/flow"
fail=0
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
"$tool" tool-flow > "$work/out" 2>"$work/err" || { echo "FAIL: status $?"; tail -3 "$work/err"; fail=1; }
diff -u "$fx/tool-flow.trace" "$work/out" || { echo "FAIL: the trace differs"; fail=1; }

want="ConfigManager AssetManager EventManager TriggerSystemManager TableManager UpdateManager CameraManager UIManager"
want+=" WorldManager NetworkManager PlatformManager SceneManager SoundManager InputManager CooltimeManager CutsceneManager"
got="$(awk '$3 == "manager" { printf "%s%s", sep, $5; sep = " " }' "$work/out")"
[ "$got" == "$want" ] || { echo "FAIL: managers: $got"; fail=1; }
[ "$(awk '$3 == "manager" { print $4 }' "$work/out" | tr '\n' ' ')" == "$(seq -s ' ' 1 16) " ] ||
  { echo "FAIL: manager steps out of order"; fail=1; }
grep -q '^main objects named TOOL_MAIN: 1; UI root TOOL_UI: 1, GAME_UI: 0$' "$work/out" ||
  { echo "FAIL: not one TOOL_MAIN with the TOOL_UI root"; fail=1; }
grep -q '^main objects named TOOL_MAIN: 1; managers made: 16$' "$work/out" ||
  { echo "FAIL: the asset tester scene made the main object or its managers again"; fail=1; }
for mode in InitToolMode AssetTesterMode; do
  pre="$(awk -v m=$mode '$3 == "pre-end" && $4 == m { print $2 }' "$work/out")"
  post="$(awk -v m=$mode '$3 == "post" && $4 == m { print $2 }' "$work/out")"
  [ -n "$pre" ] && [ "$post" == "$((pre + 1))" ] || { echo "FAIL: $mode pre-load ended at '$pre', post at '$post'"; fail=1; }
done
[ "$(grep -c ' pre \| post ' "$work/out")" == 4 ] || { echo "FAIL: the steps ran more than once per scene"; fail=1; }
grep -q ' window UIPanel_AssetTesterMain$' "$work/out" || { echo "FAIL: the asset tester's screen did not open"; fail=1; }
grep -q ' processed TOOL_03_AssetTester$' "$work/out" || { echo "FAIL: no second processing seen"; fail=1; }
grep -q 'pressed _btnBattleSimulator: active scene TOOL_00_Init$' "$work/out" ||
  { echo "FAIL: the battle simulator button changed the scene"; fail=1; }
grep -q '^apply-config empty store: framerate step=3 resolution step=3 target=60 fps' "$work/out" ||
  { echo "FAIL: the empty store's options"; fail=1; }

cases=(
  "0|tool-flow [--data-dir DIR]|--help"
  "0|tool-flow [--data-dir DIR]|tool-flow --help"
  "2|unknown option --scene|tool-flow --scene X"
  "2|tool-flow reads no --content|tool-flow --content $work"
  "2|--data-dir $work/none is not a folder|tool-flow --data-dir $work/none"
  "2|the start panel did not open within 1 frames|tool-flow --frames 1"
)
run_cases "$tool" "${cases[@]}"
[ $fail == 0 ] && echo "all tool-flow cases pass"
exit $fail
