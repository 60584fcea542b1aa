# vorn_library(<name> [UNITY] [OBJECT] [BATCH <n>] [DEPS <targets>...] [SOURCES <files>...] [PCH <headers>...])
# One static library per folder; sources are every .cpp below the folder
# unless SOURCES is given. OBJECT makes an object library instead, for a
# part of a folder that compiles with flags of its own into the folder's
# library ($<TARGET_OBJECTS:name>). UNITY (with VORN_UNITY_LIBS on) compiles
# VORN_UNITY_LIBS_BATCH sources to a unit: a folder opts in once its files'
# own helpers have names of their own; BATCH puts n sources to a unit instead
# (unless VORN_UNITY_LIBS_BATCH is 0, one unit): a library compiled without
# optimisation spends half of each unit on its headers, and one whose files'
# names do not clash takes a quarter less time at 16 files a unit than at 8.
# Includes are rooted at the source tree and at the
# generated-code tree, so code writes #include "runtime/Format.h".
# PCH (with VORN_PCH on) precompiles the named headers, rooted at the source
# tree, for every unit: the heavy headers most of the folder's files include.
set(VORN_GEN_DIR ${CMAKE_BINARY_DIR}/gen)
set(VORN_TESTS_SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests)
file(MAKE_DIRECTORY ${VORN_GEN_DIR})

function(vorn_library name)
  cmake_parse_arguments(ARG "UNITY;OBJECT" "BATCH" "DEPS;SOURCES;PCH" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT srcs)
    # A folder whose code is not written yet, or is headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${VORN_GEN_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  if(ARG_OBJECT)
    add_library(${name} OBJECT ${srcs})
  else()
    add_library(${name} STATIC ${srcs})
  endif()
  if(ARG_UNITY AND VORN_UNITY_LIBS)
    # VORN_UNITY_LIBS_BATCH_<name>, when set, overrides the batch of one library
    set(batch ${VORN_UNITY_LIBS_BATCH})
    if(ARG_BATCH AND VORN_UNITY_LIBS_BATCH GREATER 0)
      set(batch ${ARG_BATCH})
    endif()
    if(DEFINED VORN_UNITY_LIBS_BATCH_${name})
      set(batch ${VORN_UNITY_LIBS_BATCH_${name}})
    endif()
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    # file-local types in a coroutine frame; see vorn_test
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${VORN_GEN_DIR})
  target_compile_options(${name} PRIVATE ${VORN_WARNINGS})
  if(VORN_OPTIMISED_LIBS AND NOT name IN_LIST VORN_OPTIMISED_LIBS)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  vorn_instrument_client(${name})
  vorn_precompile(${name} ${ARG_PCH})
endfunction()

# vorn_instrument_client(<target>...): with VORN_COVERAGE, the client's own
# targets carry the coverage counters; the test fixtures and peers, built with
# vorn_library too, stay out of it.
function(vorn_instrument_client)
  if(NOT VORN_COVERAGE)
    return()
  endif()
  cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE _vorn_in_source)
  cmake_path(IS_PREFIX VORN_TESTS_SOURCE_DIR "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE _vorn_in_tests)
  if(NOT _vorn_in_source OR _vorn_in_tests)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE ${VORN_COVERAGE_FLAGS})
  endforeach()
endfunction()

# vorn_optimise_as_listed(<target>...): targets made without vorn_library
# (the client's boot and programs, the test peers) follow VORN_OPTIMISED_LIBS
# as well: without optimisation unless named there.
function(vorn_optimise_as_listed)
  foreach(target IN LISTS ARGN)
    if(VORN_OPTIMISED_LIBS AND NOT target IN_LIST VORN_OPTIMISED_LIBS)
      target_compile_options(${target} PRIVATE -O0)
    endif()
  endforeach()
endfunction()

# vorn_precompile(<target> <headers>...): the headers (paths rooted at the
# source tree, or <system> headers) precompiled for every unit of the target,
# with VORN_PCH on.
function(vorn_precompile target)
  if(NOT VORN_PCH OR NOT ARGN)
    return()
  endif()
  set(headers)
  foreach(h IN LISTS ARGN)
    if(h MATCHES "^<")
      list(APPEND headers ${h})
    else()
      list(APPEND headers ${CMAKE_SOURCE_DIR}/${h})
    endif()
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# vorn_heavy_sources(<files>...)
# Files that instantiate Boost.Beast's TLS web socket take minutes each under
# the sanitizers at -O1 (about 340 s, against 150 s at -O0). They compile
# apart from the unity units, so nothing else waits behind them, and in the
# check trees without optimisation. Call it in the folder of their target.
function(vorn_heavy_sources)
  # nor on the target's precompiled headers, made with the target's flags
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  if(VORN_SANITIZE OR VORN_TSAN)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -O0)
  endif()
endfunction()

# vorn_test(<name> [SUITES] [DEPS <targets>...] [SOURCES <files>...] [PCH <headers>...] [BATCH <n>])
# One GoogleTest binary per test folder, registered test by test with CTest;
# with SUITES (and VORN_TEST_SUITES on), one test per test suite instead
# (cmake/gtest_suites.py): a program whose cases share no state across them
# pays its start-up, its fixtures' first set-up and the leak check at exit
# once a suite. ctest -R then takes suite names; VORN_TEST_SUITES=OFF
# registers every case again.
# GoogleTest is precompiled with the PCH headers (see vorn_library). BATCH
# puts n test files to a unit instead of VORN_UNITY_TESTS_BATCH: a folder
# whose files' helpers all have names of their own takes a third less time
# at twice the files a unit.
option(VORN_TEST_SUITES "Run the test programs that allow it one test suite to a process" ON)
function(vorn_test name)
  cmake_parse_arguments(ARG "SUITES" "BATCH" "DEPS;SOURCES;PCH" ${ARGN})
  set(batch ${VORN_UNITY_TESTS_BATCH})
  if(ARG_BATCH)
    set(batch ${ARG_BATCH})
  endif()
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  if(VORN_UNITY_TESTS)
    # Test units spend most of their compile time on the same headers
    # (GoogleTest, the code under test): a few files to a unit halve it.
    # A test file's own types live in an anonymous namespace; included into a
    # unit they are no longer "the main file", which GCC would warn about.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${VORN_GEN_DIR})
  target_compile_options(${name} PRIVATE ${VORN_WARNINGS})
  if(VORN_SANITIZE)
    # Test code itself runs little: under the sanitizers it compiles without
    # optimisation, in about half the time; the code under test keeps -O1.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  target_compile_definitions(${name} PRIVATE
    VORN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VORN_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    VORN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  # every test unit includes them; parsing them once per program saves
  # seconds per unit under the sanitizers, where the program has units enough
  # to repay the header's own compile
  list(LENGTH srcs units)
  if(VORN_UNITY_TESTS)
    math(EXPR units "(${units} + ${batch} - 1) / ${batch}")
  endif()
  if(units GREATER_EQUAL 3)
    vorn_precompile(${name} <gtest/gtest.h> <gmock/gmock.h> ${ARG_PCH})
  endif()
  if(ARG_SUITES AND VORN_TEST_SUITES)
    # Listed at ctest time, as gtest_discover_tests does, again once the program is newer.
    set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
    file(GENERATE OUTPUT ${include_file} CONTENT
"if(NOT EXISTS [==[${suites}]==] OR NOT [==[${suites}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${name}>]==])
  execute_process(COMMAND [==[${Python3_EXECUTABLE}]==] [==[${CMAKE_SOURCE_DIR}/cmake/gtest_suites.py]==]
    [==[$<TARGET_FILE:${name}>]==] [==[${CMAKE_CURRENT_BINARY_DIR}]==] [==[${suites}]==] 600
    RESOURCE_GROUPS=${VORN_TEST_BUSY} RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0)
    file(REMOVE [==[${suites}]==])
    add_test(${name}_NOT_LISTED ${name}_NOT_LISTED)
    return()
  endif()
endif()
include([==[${suites}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
      PROPERTIES TIMEOUT 300 RESOURCE_GROUPS ${VORN_TEST_BUSY})
  endif()
endfunction()

# How much of a core each test takes while it runs. ./vorn test gives ctest
# two "cores" slots per core and twice as many tests at once (a resource spec,
# see vorn): a test that computes takes two slots (VORN_TEST_BUSY), one that
# spends most of its time waiting on the wall clock or its peers takes one
# (VORN_TEST_WAITING), so the waiting tests run beside the busy ones instead
# of holding a core each. Every test names one: a test without a group would
# run beside the others as if it took no core. A plain ctest -jN, without the
# spec, ignores the groups.
set(VORN_TEST_BUSY cores:2)
set(VORN_TEST_WAITING cores:1)
# Memory as well: ./vorn test gives ctest "memory" slots of 100 MB, as many as
# the memory available at its start holds, so a short machine runs fewer
# clients at once instead of all of them into the swap. Each client under
# the sanitizers with its peers (an end-to-end case, a road run) takes
# 500-760 MB at its peak (the field road 525 MB, the 10,000-player burst
# 755 MB): a share below that lets a short machine start more than it holds.
set(VORN_TEST_CLIENT_MEMORY 8)

# vorn_road_test_properties(<var> <time-out s> <clients>): the properties of a
# test that plays the client against its peers on the wall clock (a waiting
# test) with <clients> at once: the memory they take, and its time-out both
# as ctest's and in VORN_TEST_TIMEOUT, from which the scenario runner and
# run_road.sh take the end of their real limits, so that the run's own
# failure text, not ctest's bare "Timeout", ends the test
# (tests/cmake/test_list.py checks every such test).
function(vorn_road_test_properties var timeout clients)
  math(EXPR share "${clients} * ${VORN_TEST_CLIENT_MEMORY}")
  set(${var} TIMEOUT ${timeout} ENVIRONMENT VORN_TEST_TIMEOUT=${timeout} RESOURCE_GROUPS "cores:1,memory:${share}"
      PARENT_SCOPE)
endfunction()

# vorn_bench(<name> <source> [DEPS <targets>...])
function(vorn_bench name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${VORN_GEN_DIR})
  target_compile_options(${name} PRIVATE ${VORN_WARNINGS})
  target_compile_definitions(${name} PRIVATE VORN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vorn_allocation_counter benchmark::benchmark benchmark::benchmark_main)
  if(TARGET vorn_heap)
    target_link_libraries(${name} PRIVATE vorn_heap)
  endif()
  set_property(GLOBAL APPEND PROPERTY VORN_BENCHES ${name})
endfunction()

# vorn_fuzz(<name> <source> [DEPS <targets>...])
function(vorn_fuzz name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${VORN_GEN_DIR})
  target_compile_options(${name} PRIVATE ${VORN_WARNINGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY VORN_FUZZERS ${name})
endfunction()

# vorn_bench_folder(<prefix> DEPS ...): every .cpp of the folder is one
# benchmark program named bench_<prefix>_<file>.
function(vorn_bench_folder prefix)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(src IN LISTS srcs)
    get_filename_component(stem ${src} NAME_WE)
    vorn_bench(bench_${prefix}_${stem} ${src} DEPS ${ARG_DEPS})
  endforeach()
endfunction()

# vorn_fuzz_folder(<prefix> DEPS ...): every .cpp of the folder is one
# libFuzzer target named fuzz_<prefix>_<file>; seeds in fuzz/corpus/<prefix>_<file>/.
function(vorn_fuzz_folder prefix)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(src IN LISTS srcs)
    get_filename_component(stem ${src} NAME_WE)
    vorn_fuzz(fuzz_${prefix}_${stem} ${src} DEPS ${ARG_DEPS})
  endforeach()
endfunction()

# vorn_table_streams(<target> <dir>): a custom target writing the test patch
# streams (empty, sentinel and duplicate, .bytes and .txt) into <dir> with the
# tables' own writer, straight from the table schema.
function(vorn_table_streams target dir)
  set(files ${dir}/empty.bytes ${dir}/sentinel.bytes ${dir}/sentinel.txt ${dir}/duplicate.bytes ${dir}/duplicate.txt)
  add_custom_command(
    OUTPUT ${files}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/fixtures/tables/write_streams.py
            ${VORN_TABLE_SCHEMA_DIRS} ${dir}
    DEPENDS ${CMAKE_SOURCE_DIR}/tests/fixtures/tables/write_streams.py ${CMAKE_SOURCE_DIR}/tables/schema/tables.json
            ${CMAKE_SOURCE_DIR}/tables/schema/enums.json
    COMMENT "Writing test patch streams into ${dir}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${files})
endfunction()
