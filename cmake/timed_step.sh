#!/usr/bin/env bash
# A compiler and linker launcher that records the CPU time of every build
# step: appends "<user s> <system s> <output>" to $VORN_CPU_LOG. Wall times
# of a shared machine are noise; these are what cmake/build_times.py sums.
#   CMAKE_CXX_COMPILER_LAUNCHER="$PWD/cmake/timed_step.sh;ccache" \
#   CMAKE_CXX_LINKER_LAUNCHER="$PWD/cmake/timed_step.sh" VORN_CPU_LOG=/tmp/cpu.log cmake ...
out=""
prev=""
for a in "$@"; do
  [ "$prev" = "-o" ] && out="$a"
  prev="$a"
done
exec /usr/bin/time -a -o "${VORN_CPU_LOG:?set VORN_CPU_LOG to the log file}" -f "%U %S $out" "$@"
