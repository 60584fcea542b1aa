# shellcheck shell=bash disable=SC2034
# Sourced by the screen tool checks; `shown` is how many lines of a block a
# failure prints (8).
# shellcheck source=tool_cases.sh
source "$(dirname "${BASH_SOURCE[0]}")/tool_cases.sh"

# screen TOOL FIXTURE NAVDIR MAP: sets `tool`, `fx` (the fixture folder),
# `script` (its developer's session) and `work`, a scratch folder with the
# floor laid under MAP's key.
screen() {
  tool="$1"; fx="$2"; fail=0
  work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
  floor "$3" "$4"
  script="$fx/Scripts/developer.txt"
}

# floor NAVDIR MAP: the baked flat floor laid under MAP's key in $work/nav.
floor() {
  [ -f "$1/flat.navtiles" ] || { echo "FAIL: no baked floor $1/flat.navtiles"; exit 1; }
  mkdir -p "$work/nav/NavMesh"
  ln -s "$(cd "$1" && pwd)/flat.navtiles" "$work/nav/NavMesh/$2.navtiles"
}
# play ARG...: the tool run with ARG on the script, its screen into $work/out.
play() {
  "$tool" "$@" --script "$script" > "$work/out" 2>"$work/err" ||
    { echo "FAIL: status $?"; tail -3 "$work/err"; fail=1; }
}
# What the screen shows after the k-th step (1 by default) of that text.
after() {
  local line
  line="$(grep -n -x -F -- "$1" "$script" | sed -n "${2:-1}p" | cut -d: -f1)"
  [ -n "$line" ] || { echo "no step '$1' in the script" >&2; return; }
  awk -v n="$line:" '$1 == "step" { on = ($2 == n); next } $1 == "end" { on = 0 } on' "$work/out"
}
# Fails with `what` unless the block holds a line matching the pattern.
expect() { grep -q -E -- "$2" <<<"$1" || { echo "FAIL: $3"; echo "$1" | head -"${shown:-8}"; fail=1; }; }
# Fails with `what` if the block holds a line matching the pattern.
refuse() { ! grep -q -E -- "$2" <<<"$1" || { echo "FAIL: $3"; echo "$1" | head -"${shown:-8}"; fail=1; }; }
count() { grep -c -E -- "$2" <<<"$1"; }
