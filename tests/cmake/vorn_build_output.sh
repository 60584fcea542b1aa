#!/usr/bin/env bash
# What ./vorn's builds (run, bench, fuzz) show, through the script's own build
# function on a scratch CMake project: in a log a line every tenth of the steps
# at most; a unit that does not compile prints its diagnostic and the path of
# the full log, and fails; on a terminal one line that rewrites itself.
# usage: vorn_build_output.sh <source dir>
set -uo pipefail
src="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

mkdir -p "$work/project"
units=""
for i in $(seq 1 12); do
  echo "int unit_$i() { return $i; }" > "$work/project/unit_$i.cpp"
  units="$units unit_$i.cpp"
done
printf 'int broken() {\n  return not_declared_anywhere;\n}\n' > "$work/project/broken.cpp"
cat > "$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(scratch CXX)
add_library(scratch STATIC $units broken.cpp)
CMAKE
cmake -S "$work/project" -B "$work/tree" -G Ninja > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }

build() { # build <out> <err>: the script's build function on the scratch tree, two jobs
  (source "$src/vorn" && jobs=2 && build_tree "$work/tree") > "$1" 2> "$2"
}

build "$work/out" "$work/err"; rc=$?
log="$work/tree/vorn-build.log"
[ "$rc" -ne 0 ] || fail "a unit that does not compile: exit 0"
grep -q "broken.cpp:2:.*error" "$work/err" || fail "the compiler's diagnostic is not shown: $(cat "$work/err")"
grep -qF "the full log: $log" "$work/err" || fail "the log's path is not shown: $(cat "$work/err")"
grep -q "not_declared_anywhere" "$log" || fail "the full log lacks the compiler's output"
# The failing unit's diagnostics only: not its command line, nor the other units.
! grep -q -- " -c .*broken.cpp" "$work/err" || fail "the command line is shown: $(cat "$work/err")"
! grep -q "unit_" "$work/err" || fail "other units are shown: $(cat "$work/err")"
lines="$(grep -c "^vorn: [0-9]*/[0-9]* steps" "$work/out")"
[ "$lines" -le 10 ] || fail "$lines progress lines in a log, at most one a tenth: $(cat "$work/out")"
! grep -q $'\r' "$work/out" || fail "a log is written a terminal's rewriting line"

# Mended, the same build ends with one line saying so.
printf 'int broken() { return 0; }\n' > "$work/project/broken.cpp"
build "$work/out" "$work/err" || fail "the mended build failed: $(cat "$work/out" "$work/err")"
grep -q "^vorn: built .*tree/ in " "$work/out" || fail "no line for the built tree: $(cat "$work/out")"
lines="$(grep -c "^vorn: [0-9]*/[0-9]* steps" "$work/out")"
[ "$lines" -ge 1 ] && [ "$lines" -le 10 ] || fail "$lines progress lines in a log, one a tenth at most and some: $(cat "$work/out")"

# On a terminal: the progress line rewrites itself, and names the steps and a unit.
echo "int unit_1() { return 100; }" > "$work/project/unit_1.cpp"
script -qec "bash -c 'source \"$src/vorn\" && jobs=2 && build_tree \"$work/tree\"'" /dev/null > "$work/tty" 2>&1 ||
  fail "the terminal's build failed: $(cat "$work/tty")"
grep -q $'\r.*vorn: [0-9]*/[0-9]* steps, 0:[0-9][0-9], .*unit_1.cpp' "$work/tty" ||
  fail "no rewriting progress line on a terminal: $(cat -v "$work/tty")"
exit $status
