#!/usr/bin/env bash
# Builds vorn-tool with the other compiler of the two (g++ when this build is
# clang's, clang++ otherwise; optimised, no sanitizers, no debug information)
# and compares the event-stream hashes of 1,000 generated battles and of the
# fixture battles with those of the tool of this build. Exit 77 (skipped)
# when the other compiler is missing. Its tree builds with VORN_JOBS jobs, as
# every other build of ./vorn test does (all cores when unset).
# With --build-only it builds the other tree and compares nothing: ./vorn test
# builds it beside its own build, since the tree's few large units in a row
# would otherwise be the longest wait of the test run.
# usage: cross_compiler_check.sh [--build-only] <source dir> <this build's vorn-tool> <other build dir> <this compiler id>
set -euo pipefail
build_only=""
if [ "${1:-}" = "--build-only" ]; then build_only=1; shift; fi
src="$1"; tool="$2"; work="$3"; this_compiler="${4:-GNU}"
if [ "$this_compiler" = "Clang" ]; then
  cc=gcc; cxx=g++; this=clang; other=gcc
else
  cc=clang; cxx=clang++; this=gcc; other=clang
fi
if ! command -v "$cxx" >/dev/null 2>&1 || ! command -v "$cc" >/dev/null 2>&1; then
  echo "SKIPPED: $cxx is not installed; the cross-compiler determinism check needs it"
  exit 77
fi
# Of the 225 table classes and 87 message schemas only those the simulator
# links are compiled: the fixture tables, those the table code it links reads
# of its own (texts, addresses, content rules) and the records they and the
# deck records need. One missing here fails the link naming it; one too many
# only costs time.
tables_only="cAchievementBasicTable cArenaRankTierTable cArenaSeasonRewardTable cAuctionCategoryIncludeTable
  cAuctionCategoryTable cBadWordMessageTable cBadWordNameTable cCashshopCategoryTable cCashshopTable
  cClientStringTable cClientWebUrlTable cCollectionBasicTable cContentsOpenTable cCostumeBasicTable cCraftTable
  cFamilyAbilityLevelTable cFamilyAbilityTable cFamilyBuffTable cGuildBattleScheduleTable cGuildBattleSeasonTable
  cHeroGrowTable cInfluenceConflictTable cItemCollectionTable cItemFunctionTable cLoadingTooltipTable cMapBasicTable
  cMapLimitKeyTable cMonsterCollectionTable cMonsterGrowTable cMonsterSpawnListTable cMonsterSpawnTable
  cNPCSpawnTable cPetBasicTable cPioneerReinTable cPioneerTable cPlayListTable cQuestBasicTable cServerNameTable
  cShopBasicTable cStringTable cWaypointTable cWebUrlTable"
for json in "$src"/tests/fixtures/arena/tables/*.json; do
  tables_only="$tables_only c$(basename "$json" .json)"
done
schemas_only="common/ArenaDeckRecords.fbs common/Records.fbs common/Enums.fbs common/ItemEnums.fbs
  common/GuildRecords.fbs common/InstanceRecords.fbs common/ItemRecords.fbs common/MailRecords.fbs
  common/PartyRecords.fbs common/ContentRecords.fbs common/GuildBattleRecords.fbs common/EventRecords.fbs
  common/ExpeditionRecords.fbs common/OutlawRecords.fbs common/RankingRecords.fbs common/TradeShipRecords.fbs
  c2wb/Guild.fbs c2wb/GuildActivity.fbs c2wb/Mail.fbs c2wb/Player.fbs c2wb/Ranking.fbs c2wb/TradeShip.fbs"
tables_only="$(echo $tables_only | tr ' ' ';')"
schemas_only="$(echo $schemas_only | tr ' ' ';')"
if [ ! -f "$work/build.ninja" ]; then
  # The simulator and the runtime code it computes with, optimised as a
  # release is, without debug information: it is built only to be compared.
  # The table readers, the engine's asset types and the rest only load the
  # fixtures, so they are not optimised. Without optimisation the generated table classes
  # and records spend much of each unit on the headers every unit repeats, so
  # this tree puts half as many again to a unit as the check trees do, and
  # compiles each library but the messages as one unit: the headers dominate
  # its units without optimisation (the engine's 114 files: 93 -> 49 CPU-s).
  # The messages' whole library would reach records of schemas left out above.
  cmake -S "$src" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DVORN_TESTS=OFF -DVORN_BENCH=OFF -DVORN_SANITIZE=OFF -DVORN_TOOL_ARENA_ONLY=ON -DVORN_GENERATED_O0=ON \
    -DVORN_UNITY_LIBS_BATCH=0 -DVORN_UNITY_LIBS_BATCH_messages=8 -DVORN_UNITY_TABLES=48 -DVORN_UNITY_SCHEMAS=24 "-DVORN_OPTIMISED_LIBS=arena_sim;runtime" \
    "-DVORN_TABLES_ONLY=$tables_only" "-DVORN_SCHEMAS_ONLY=$schemas_only" >/dev/null
fi
cmake --build "$work" --target vorn-tool -j "${VORN_JOBS:-$(nproc 2>/dev/null || echo 4)}" >/dev/null
[ -z "$build_only" ] || exit 0
tables="$src/tests/fixtures/arena/tables"
a="$("$tool" arena-sim --tables "$tables" --generate 1000 --seed 1)"
b="$("$work/apps/vorn-tool" arena-sim --tables "$tables" --generate 1000 --seed 1)"
if [ "$a" != "$b" ]; then
  echo "$this and $other builds differ; first difference:"
  diff <(echo "$a") <(echo "$b") | head -5
  exit 1
fi
for battle in "$src"/tests/fixtures/arena/battles/*.json; do
  a1="$("$tool" arena-sim --tables "$tables" --battle "$battle" --quiet)"
  b1="$("$work/apps/vorn-tool" arena-sim --tables "$tables" --battle "$battle" --quiet)"
  if [ "$a1" != "$b1" ]; then
    echo "$this and $other builds differ on $battle:"; echo "$this: $a1"; echo "$other: $b1"
    exit 1
  fi
done
echo "$a" | tail -1
