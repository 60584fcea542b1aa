#!/usr/bin/env bash
# Builds the client and the local server set in a text-order recording tree
# and fails when the functions of the field road that the committed text
# order leaves out lie in more than a few of the text's 64 KB windows
# (cmake/text_order.py --check): a list
# gone stale costs the road its resident code, not its time, so no test
# that times anything would see it.
# Its build takes VORN_JOBS jobs (all cores when unset).
# usage: text_order_check.sh <source dir> <build dir>
set -euo pipefail
src="$1"; work="$2"
if ! command -v clang++ >/dev/null 2>&1 || ! command -v ld.lld >/dev/null 2>&1; then
  echo "SKIPPED: the text order needs clang and lld"
  exit 77
fi
if [ ! -f "$work/build.ninja" ]; then
  cmake -S "$src" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=ON -DVORN_TEST_KEYS=ON \
    -DVORN_BENCH=OFF -DVORN_TEXT_ORDER_RECORD=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
if ! cmake --build "$work" -j "${VORN_JOBS:-$(nproc 2>/dev/null || echo 4)}" \
    --target vorn-client vorn-testworld client_content >"$work/build.log" 2>&1; then
  grep -E -A 3 'error|FAILED' "$work/build.log" | head -n 40
  echo "the text-order build failed; the whole log: $work/build.log"
  exit 1
fi
python3 "$src/cmake/text_order.py" --check "$work"
