#!/usr/bin/env bash
# syntax_check_test.sh <source>: cmake/syntax_check.py over a small tree of
# its own: clean units pass, a unit the compiler refuses fails the check
# with its name, and so does one added after the tree was configured.
set -u
src="$1"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "---- output"; cat "$work/out"; exit 1; }
mkdir -p "$work/src"
cat >"$work/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(probe CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
add_library(probe STATIC ${srcs})
CMAKE
echo 'int probe_one() { return 1; }' >"$work/src/one.cpp"
cmake -S "$work/src" -B "$work/build" -G Ninja >"$work/out" 2>&1 || fail "configure"
check() { python3 "$src/cmake/syntax_check.py" "$work/build" --jobs 2 >"$work/out" 2>&1; }

check || fail "a clean tree failed"
grep -qF "syntax_check: 1 units" "$work/out" || fail "not one unit checked"
echo 'int probe_two() { return undeclared_name; }' >"$work/src/two.cpp"
check && fail "a unit added after the configure passed unchecked"
grep -qF "two.cpp" "$work/out" || fail "the failing unit is not named"
echo 'int probe_two() { return 2; }' >"$work/src/two.cpp"
check || fail "the mended unit still fails"
grep -qF "syntax_check: 2 units" "$work/out" || fail "not two units checked"
exit 0
