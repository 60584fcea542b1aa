#!/usr/bin/env bash
# syntax_check_test.sh <source>: cmake/syntax_check.py over a small tree of
# its own: clean units pass, a unit the compiler refuses fails the check
# with its name, and so does one added after the tree was configured. Unity
# units checked in one run whose names clash only there pass, named; a real
# error among them still fails naming its file. A source that lacks an
# include a unity batch-mate before it brings passes in the batch, and fails
# with --alone and in a tree configured with the batches off, where each
# source is alone, through the tree's ccache as much as without it. With
# --alone-recent only the sources of the latest commits go alone, and those
# including a header that took an include out.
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
add_library(probe_unity STATIC unity/u1.cpp unity/u2.cpp)
set_target_properties(probe_unity PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 1)
CMAKE
mkdir -p "$work/src/unity"
echo 'static int helper() { return 1; } int unity_one() { return helper(); }' >"$work/src/unity/u1.cpp"
echo 'static int helper() { return 2; } int unity_two() { return helper(); }' >"$work/src/unity/u2.cpp"
echo 'int probe_one() { return 1; }' >"$work/src/one.cpp"
cmake -S "$work/src" -B "$work/build" -G Ninja >"$work/out" 2>&1 || fail "configure"
check() { python3 "$src/cmake/syntax_check.py" "$work/build" --jobs 2 >"$work/out" 2>&1; }

check || fail "a clean tree failed"
grep -qF "syntax_check: 3 units" "$work/out" || fail "not three units checked"
echo 'int probe_two() { return undeclared_name; }' >"$work/src/two.cpp"
check && fail "a unit added after the configure passed unchecked"
grep -qF "two.cpp" "$work/out" || fail "the failing unit is not named"
echo 'int probe_two() { return 2; }' >"$work/src/two.cpp"
check || fail "the mended unit still fails"
grep -qF "syntax_check: 4 units" "$work/out" || fail "not four units checked"
# One job: the two unity units share a compiler run, where helper clashes.
check_one() { python3 "$src/cmake/syntax_check.py" "$work/build" --jobs 1 >"$work/out" 2>&1; }
check_one || fail "unity units whose names clash only in one run failed"
grep -qF "in 3 compiler runs" "$work/out" || fail "the unity units did not share a run"
grep -qF "2 units pass alone but not in one run" "$work/out" || fail "the clash is not named"
echo 'static int helper() { return 2; } int unity_two() { return helper() + undeclared_two; }' >"$work/src/unity/u2.cpp"
check_one && fail "a unity unit the compiler refuses passed"
grep -qF "u2.cpp" "$work/out" || fail "the failing unity unit is not named"
echo 'static int helper() { return 2; } int unity_two() { return helper(); }' >"$work/src/unity/u2.cpp"
mkdir -p "$work/src/batch"
printf '#pragma once\nstruct Shown { int n = 3; };\n' >"$work/src/batch/shown.h"
printf '#include "batch/shown.h"\nint batch_one() { return Shown{}.n; }\n' >"$work/src/batch/b1.cpp"
echo 'int batch_two() { return Shown{}.n + 1; }' >"$work/src/batch/b2.cpp"
cat >>"$work/src/CMakeLists.txt" <<'CMAKE'
option(PROBE_UNITY "the batch in one unit" ON)
add_library(probe_batch STATIC batch/b1.cpp batch/b2.cpp)
set_target_properties(probe_batch PROPERTIES UNITY_BUILD ${PROBE_UNITY} UNITY_BUILD_BATCH_SIZE 2)
target_include_directories(probe_batch PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
CMAKE
cmake -S "$work/src" -B "$work/build" >"$work/out" 2>&1 || fail "configure with the batch"
check || fail "the batch that hides the missing include failed"
# --alone, as CI checks one tree: b2.cpp alone, within the same batches.
check_alone() { python3 "$src/cmake/syntax_check.py" "$work/build" --jobs 2 --alone >"$work/out" 2>&1; }
check_alone && fail "a source that lacks an include its batch brings passed --alone"
grep -qF "b2.cpp" "$work/out" || fail "--alone: the source that lacks an include is not named"
grep -qF "Shown" "$work/out" || fail "--alone: the missing name is not shown"
grep -qF "b1.cpp" "$work/out" && fail "--alone: the first source of its batch is checked again alone"
printf '#include "batch/shown.h"\nint batch_two() { return Shown{}.n + 1; }\n' >"$work/src/batch/b2.cpp"
check_alone || fail "--alone: the source with its include still fails"
grep -qF "syntax_check: 6 units" "$work/out" || fail "--alone: not the five units and the batch's second source"
echo 'int batch_two() { return Shown{}.n + 1; }' >"$work/src/batch/b2.cpp"
# The batches off: b2.cpp alone lacks the include b1.cpp brings it.
cmake -S "$work/src" -B "$work/build" -DPROBE_UNITY=OFF >"$work/out" 2>&1 || fail "configure without the batches"
check && fail "a source that lacks an include passed with the batches off"
grep -qF "b2.cpp" "$work/out" || fail "the source that lacks an include is not named"
grep -qF "Shown" "$work/out" || fail "the missing name is not shown"
printf '#include "batch/shown.h"\nint batch_two() { return Shown{}.n + 1; }\n' >"$work/src/batch/b2.cpp"
check || fail "the source with its include still fails alone"
# Through the tree's ccache: a fresh check tree takes the passing units from
# the cache, and ninja finds the next run up to date (the cache writes the
# units' dependencies relative to the tree); a failure is never kept.
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR="$work/ccache" CCACHE_BASEDIR="$work"
  cmake -S "$work/src" -B "$work/build" -DVORN_CCACHE="$(command -v ccache)" >"$work/out" 2>&1 || fail "configure with ccache"
  rm -rf "$work/build/syntax-check"
  check || fail "a clean tree failed through ccache"
  check || fail "a second run through ccache failed"
  grep -qF "no work to do" "$work/out" || fail "a second run through ccache checked again"
  echo 'int batch_two() { return Shown{}.n + 1; }' >"$work/src/batch/b2.cpp"
  check && fail "a source that lacks an include passed through ccache"
  check && fail "a failure was kept by ccache"
  grep -qF "b2.cpp" "$work/out" || fail "through ccache: the source that lacks an include is not named"
fi
# --alone-recent: a history whose last commit takes an include out of a
# header. A source that lacked its include long ago is left to the whole
# check; the source that needed the include taken out fails, unchanged.
if command -v git >/dev/null 2>&1; then
  unset CCACHE_DIR CCACHE_BASEDIR
  g="$work/git"
  mkdir -p "$g/batch"
  printf '#pragma once\nstruct Shown { int n = 3; };\n' >"$g/batch/shown.h"
  printf '#pragma once\n#include "batch/shown.h"\n' >"$g/batch/wrap.h"
  printf '#include "batch/shown.h"\nint r_one() { return Shown{}.n; }\n' >"$g/batch/r1.cpp"
  printf '#include "batch/wrap.h"\nint r_two() { return Shown{}.n; }\n' >"$g/batch/r2.cpp"
  echo 'int r_three() { return Shown{}.n; }' >"$g/batch/r3.cpp"
  cat >"$g/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(recent CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
add_library(recent STATIC batch/r1.cpp batch/r2.cpp batch/r3.cpp)
set_target_properties(recent PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 3)
target_include_directories(recent PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
CMAKE
  commit() { GIT_AUTHOR_DATE="$1" GIT_COMMITTER_DATE="$1" git -C "$g" -c user.name=t -c user.email=t@t commit -qam "$2"; }
  git -C "$g" init -q && git -C "$g" add -A && commit "2020-01-01T00:00:00Z" "old" || fail "the history"
  printf '#pragma once\n' >"$g/batch/wrap.h"
  commit "2020-01-02T00:00:00Z" "thinner" || fail "the thinner header's commit"
  cmake -S "$g" -B "$g/build" -G Ninja >"$work/out" 2>&1 || fail "configure the history's tree"
  recent() { python3 "$src/cmake/syntax_check.py" "$g/build" --jobs 2 --alone --alone-recent 4 >"$work/out" 2>&1; }
  recent && fail "--alone-recent: a source short of the include its header took out passed"
  grep -qF "r2.cpp" "$work/out" || fail "--alone-recent: the source short of an include is not named"
  grep -qF "r3.cpp" "$work/out" && fail "--alone-recent: a source no recent commit touched was checked alone"
  printf '#pragma once\n#include "batch/shown.h"\n' >"$g/batch/wrap.h"
  commit "2020-01-02T01:00:00Z" "the include back" || fail "the mended header's commit"
  recent || fail "--alone-recent: the recent sources with their includes failed"
  python3 "$src/cmake/syntax_check.py" "$g/build" --jobs 2 --alone >"$work/out" 2>&1 &&
    fail "--alone: the old source without its include passed the whole check"
  grep -qF "r3.cpp" "$work/out" || fail "--alone: the old source without its include is not named"
fi
exit 0
