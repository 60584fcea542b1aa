#!/usr/bin/env bash
# Builds the pawn and field benchmark programs optimised with gcc, the
# compiler a Debian packager builds the client with, and runs each once with
# a tiny time: gcc lowers coroutines apart from clang (a temporary of a
# co_await expression it destroyed twice ended PawnKindsBench with SIGSEGV),
# and the programs run the pawns' and the zone worlds' routines through the
# factories, pools, trees and worlds. The code with the routines (engine,
# framework, shell, pawns, presentation, world) is optimised, the generated
# tables and messages are not: they only load the fixtures.
# Its build takes VORN_JOBS jobs (all cores when unset).
# usage: gcc_check.sh <source dir> <build dir>
set -euo pipefail
src="$1"; work="$2"
if ! command -v g++ >/dev/null 2>&1; then
  echo "SKIPPED: g++ is not installed"
  exit 77
fi
if [ ! -f "$work/build.ninja" ]; then
  cmake -S "$src" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DVORN_TESTS=OFF -DVORN_BENCH=ON -DVORN_TEST_KEYS=ON -DVORN_GENERATED_O0=ON \
    "-DVORN_OPTIMISED_LIBS=runtime;engine;rx;framework;shell;pawns;presentation;world" >/dev/null
fi
benches="$(ninja -C "$work" -t targets all | sed -n 's/^\(bench_\(pawns\|world\)_[A-Za-z0-9_]*\): .*/\1/p' | sort -u)"
[ -n "$benches" ] || { echo "no pawn or field benchmark program in $work"; exit 1; }
if ! cmake --build "$work" -j "${VORN_JOBS:-$(nproc 2>/dev/null || echo 4)}" --target $benches >"$work/build.log" 2>&1; then
  grep -E -A 3 'error|FAILED' "$work/build.log" | head -n 40
  echo "the gcc build failed; the whole log: $work/build.log"
  exit 1
fi
# A program runs well under a minute at this time; one that hangs fails the
# check by name instead of holding the run.
limit=300
status=0
for b in $benches; do
  start=$SECONDS
  folder="${b#bench_}"
  folder="${folder%%_*}"
  if timeout --kill-after=10 "$limit" "$work/bench/$folder/$b" --benchmark_min_time=0.01 >"$work/$b.log" 2>&1; then
    echo "$b ran to the end ($((SECONDS - start)) s)"
  else
    code=$?
    if [ $code -eq 124 ] || [ $code -eq 137 ]; then
      echo "$b FAILED: still running after $limit s; the end of $work/$b.log:"
    else
      echo "$b FAILED (exit $code); the end of $work/$b.log:"
    fi
    tail -n 20 "$work/$b.log"
    status=1
  fi
done
exit $status
