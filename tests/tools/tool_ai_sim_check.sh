#!/usr/bin/env bash
# `vorn-tool ai-sim`: the fixture teams' battle stream against the committed
# one (ending in GameOver and End), the same hash whatever the frame time,
# one tick a frame at 0.25 s, and the exit statuses.
# usage: tool_ai_sim_check.sh <vorn-tool> <source dir>
set -uo pipefail
# shellcheck source=tool_cases.sh
source "$(dirname "$0")/tool_cases.sh"
tool="$1"; fx="$2/tests/fixtures/tools/ai"; tables="$2/tests/fixtures/arena/tables"
fail=0
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
"$tool" ai-sim --content "$tables" --teams "$fx/teams.json" --dt 0.25 > "$work/out" 2>"$work/err" ||
  { echo "FAIL: status $?"; tail -3 "$work/err"; fail=1; }
diff -u "$fx/teams.stream" "$work/out" > /dev/null || { echo "FAIL: the stream differs"; diff -u "$fx/teams.stream" "$work/out" | head -20; fail=1; }
tail -3 "$work/out" | head -2 | grep -q ' GameOver ' && tail -2 "$work/out" | head -1 | grep -q ' End$' ||
  { echo "FAIL: the stream does not end in GameOver and End"; fail=1; }
want="$(tail -1 "$fx/teams.stream")"
[[ "$want" == *" frames=24 ticks=24 "* ]] || { echo "FAIL: not one tick a frame at 0.25 s: $want"; fail=1; }
for dt in 0.05 0.0166666; do
  got="$("$tool" ai-sim --content "$tables" --teams "$fx/teams.json" --dt $dt --quiet 2>/dev/null)"
  [ "${got##* hash=}" == "${want##* hash=}" ] || { echo "FAIL: --dt $dt changes the stream: $got"; fail=1; }
done
printf '{"home": [1001], "away": [9999]}' > "$work/missing.json"
printf '{"home": [1001, 1002, 1003, 1004], "away": [1001]}' > "$work/four.json"
cases=(
  "0|ai-sim --content DIR --teams FILE|--help"
  "2|--teams is missing|ai-sim --content $tables"
  "2|home: is not a list of one to three character indexes|ai-sim --content $tables --teams $work/four.json"
  "3|CharacterBasicTable has no character 9999|ai-sim --content $tables --teams $work/missing.json"
)
run_cases "$tool" "${cases[@]}"
[ $fail == 0 ] && echo "all ai-sim cases pass"
exit $fail
