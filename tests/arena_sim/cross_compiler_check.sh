#!/usr/bin/env bash
# Builds vorn-tool with clang++ (optimised, no sanitizers, no debug information) and compares the
# event-stream hashes of 1,000 generated battles and of the fixture battles
# with those of the tool of this build (gcc, sanitizers). Exit 77 (skipped)
# when clang++ is missing. The clang tree builds with VORN_JOBS jobs, as every
# other build of ./vorn test does (all cores when unset).
# usage: cross_compiler_check.sh <source dir> <this build's vorn-tool> <clang build dir>
set -euo pipefail
src="$1"; tool="$2"; work="$3"
if ! command -v clang++ >/dev/null 2>&1 || ! command -v clang >/dev/null 2>&1; then
  echo "SKIPPED: clang++ is not installed; the cross-compiler determinism check needs it"
  exit 77
fi
if [ ! -f "$work/build.ninja" ]; then
  # The simulator, and the engine and runtime code it computes with,
  # optimised as a release is, without debug information: it is built only to
  # be compared. The table readers and the rest only load the fixtures, so
  # they are not optimised.
  cmake -S "$src" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DVORN_TESTS=OFF -DVORN_BENCH=OFF -DVORN_SANITIZE=OFF -DVORN_GENERATED_O0=ON \
    "-DVORN_OPTIMISED_LIBS=arena_sim;engine;runtime;rx" >/dev/null
fi
cmake --build "$work" --target vorn-tool -j "${VORN_JOBS:-$(nproc 2>/dev/null || echo 4)}" >/dev/null
tables="$src/tests/fixtures/arena/tables"
a="$("$tool" arena-sim --tables "$tables" --generate 1000 --seed 1)"
b="$("$work/apps/vorn-tool" arena-sim --tables "$tables" --generate 1000 --seed 1)"
if [ "$a" != "$b" ]; then
  echo "gcc and clang builds differ; first difference:"
  diff <(echo "$a") <(echo "$b") | head -5
  exit 1
fi
for battle in "$src"/tests/fixtures/arena/battles/*.json; do
  a1="$("$tool" arena-sim --tables "$tables" --battle "$battle" --quiet)"
  b1="$("$work/apps/vorn-tool" arena-sim --tables "$tables" --battle "$battle" --quiet)"
  if [ "$a1" != "$b1" ]; then
    echo "gcc and clang builds differ on $battle:"; echo "gcc:   $a1"; echo "clang: $b1"
    exit 1
  fi
done
echo "$a" | tail -1
