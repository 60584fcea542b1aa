# Sourced by the tool command checks. run_cases TOOL CASE...: each case is
# "status|text the output must hold|arguments"; sets fail=1 on a mismatch.
run_cases() {
  local tool="$1"; shift
  local c want text args out got
  for c in "$@"; do
    IFS='|' read -r want text args <<<"$c"
    # shellcheck disable=SC2086
    out="$("$tool" $args 2>&1)"; got=$?
    if [ "$got" != "$want" ] || [[ "$out" != *"$text"* ]]; then
      echo "FAIL: vorn-tool $args: status $got (want $want), output:"; echo "$out" | tail -4; fail=1
    fi
  done
}
