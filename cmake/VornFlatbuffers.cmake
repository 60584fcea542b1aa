# vorn_flatbuffers(<target> SCHEMA_DIR <dir> PREFIX <include prefix> [TESTKIT <target>])
#
# Every .fbs below SCHEMA_DIR (found by glob, so adding a schema file is all
# it takes) is compiled at build time into ${VORN_GEN_DIR}/<PREFIX>/<path>:
#   <Stem>_generated.h    flatc: accessors, builders, verifiers, enums
#   <Stem>_records.h/.cpp cmake/VornFbsRecords.py: object records <Table>T
#                         with null-aware Pack/UnPack, EnumText, AppendLogText
# The records sources are added to <target>. With TESTKIT, a static library of
# that name is made with the registry of all tables and sample records
# (messages/common/TableRegistry.h) for tests, fuzzers and benchmarks, one
# <Stem>_samples.cpp per schema so that it builds in parallel.
# ${VORN_GEN_DIR}/<PREFIX>/All.fbs includes every schema (for flatc -b/--json
# over any root type). Schemas include each other by path relative to
# SCHEMA_DIR: include "common/Records.fbs";
# Generated code is compiled without -Werror. With VORN_UNITY (the default),
# the records and the samples are compiled VORN_UNITY_SCHEMAS schema files to
# a translation unit: they share the flatbuffers and schema headers, and the
# number of units still grows with the schemas so the build stays parallel.
option(VORN_UNITY "Compile generated message code several schema files to a unit" ON)
# Sixteen schemas to a unit: without optimisation a unit spends much of its
# time on what every unit repeats (headers, the inline and template code each
# one emits again): eight took a sixth less than four, and twice the files a
# unit again take about a fifth less.
set(VORN_UNITY_SCHEMAS 16 CACHE STRING "Schema files per unity unit of generated message code")
# The data tables' generated classes (tables/CMakeLists.txt), likewise.
set(VORN_UNITY_TABLES 32 CACHE STRING "Generated table classes per unity unit")
option(VORN_UNITY_TESTS "Compile the test programs several test files to a unit" ON)
# Twelve: every test folder's file-local helpers have names of their own.
set(VORN_UNITY_TESTS_BATCH 24 CACHE STRING "Test files per unity unit")
option(VORN_UNITY_LIBS "Compile the libraries that opt in several files to a unit" ON)
set(VORN_UNITY_LIBS_BATCH 8 CACHE STRING "Library sources per unity unit")
set(VORN_FBS_RECORDS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/VornFbsRecords.py)
# A tree built for one program (the cross-compiler check's) compiles the
# records of only the schemas named here, paths below the schema folder
# (common/Records.fbs); every header is still generated. Empty: all.
set(VORN_SCHEMAS_ONLY "" CACHE STRING "Schemas whose records are compiled (empty: all)")

# vorn_unity_groups(<name> <sources>...): UNITY_GROUP <name>_<n>, n counting
# up every VORN_UNITY_SCHEMAS sources.
function(vorn_unity_groups name)
  set(i 0)
  foreach(src IN LISTS ARGN)
    math(EXPR group "${i} / ${VORN_UNITY_SCHEMAS}")
    set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${name}_${group})
    math(EXPR i "${i} + 1")
  endforeach()
endfunction()

function(vorn_flatbuffers target)
  cmake_parse_arguments(ARG "" "SCHEMA_DIR;PREFIX;TESTKIT" "" ${ARGN})
  file(GLOB_RECURSE schemas CONFIGURE_DEPENDS ${ARG_SCHEMA_DIR}/*.fbs)
  set(out ${VORN_GEN_DIR}/${ARG_PREFIX})
  set(flatc_outputs)
  set(record_sources)
  set(record_outputs)
  set(sample_sources)
  set(rels)
  foreach(fbs IN LISTS schemas)
    file(RELATIVE_PATH rel ${ARG_SCHEMA_DIR} ${fbs})
    get_filename_component(dir ${rel} DIRECTORY)
    get_filename_component(stem ${rel} NAME_WE)
    list(APPEND rels ${rel})
    set(header ${out}/${dir}/${stem}_generated.h)
    add_custom_command(
      OUTPUT ${header}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/${dir}
      COMMAND ${VORN_FLATC} --cpp --scoped-enums --gen-mutable --keep-prefix
              --include-prefix ${ARG_PREFIX} --no-warnings
              -I ${ARG_SCHEMA_DIR} -o ${out}/${dir} ${fbs}
      # a schema's header names its includes, so any schema change reruns all
      DEPENDS ${schemas}
      COMMENT "flatc ${rel}"
      VERBATIM)
    list(APPEND flatc_outputs ${header})
    if(NOT VORN_SCHEMAS_ONLY OR rel IN_LIST VORN_SCHEMAS_ONLY)
      list(APPEND record_sources ${out}/${dir}/${stem}_records.cpp)
    endif()
    list(APPEND record_outputs ${out}/${dir}/${stem}_records.h ${out}/${dir}/${stem}_records.cpp)
    list(APPEND sample_sources ${out}/${dir}/${stem}_samples.cpp)
  endforeach()
  set(registry ${out}/TableRegistry_generated.cpp)
  add_custom_command(
    OUTPUT ${record_outputs} ${sample_sources} ${registry} ${out}/All.fbs
    COMMAND ${Python3_EXECUTABLE} ${VORN_FBS_RECORDS_SCRIPT} ${ARG_SCHEMA_DIR} ${out} ${ARG_PREFIX} ${rels}
    DEPENDS ${schemas} ${VORN_FBS_RECORDS_SCRIPT}
    COMMENT "message records for ${ARG_PREFIX}"
    VERBATIM)
  add_custom_target(${target}_codegen DEPENDS ${flatc_outputs} ${record_outputs} ${sample_sources} ${registry})
  # The testkit is compiled without our warning flags; the records are.
  set_source_files_properties(${record_sources} ${sample_sources} ${registry} PROPERTIES GENERATED TRUE)
  if(VORN_UNITY)
    vorn_unity_groups(records ${record_sources})
    vorn_unity_groups(samples ${registry} ${sample_sources})
  endif()
  # The records build in an object library of their own, so that they can be
  # compiled without optimisation (VORN_GENERATED_O0) while the hand-written
  # code of the library keeps its flags.
  add_library(${target}_records OBJECT ${record_sources})
  get_target_property(target_deps ${target} LINK_LIBRARIES)
  if(target_deps)
    target_link_libraries(${target}_records PRIVATE ${target_deps})
  endif()
  target_include_directories(${target}_records PRIVATE ${CMAKE_SOURCE_DIR} ${VORN_GEN_DIR})
  target_compile_options(${target}_records PRIVATE ${VORN_WARNINGS})
  if(VORN_GENERATED_O0)
    target_compile_options(${target}_records PRIVATE -O0)
  endif()
  add_dependencies(${target}_records ${target}_codegen)
  # Counted for the templates of the client's headers they instantiate; the
  # census leaves the generated files themselves out.
  vorn_instrument_client(${target}_records)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}_records>)
  add_dependencies(${target} ${target}_codegen)
  if(VORN_UNITY)
    set_target_properties(${target}_records PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endif()
  vorn_precompile(${target}_records <memory> <flatbuffers/flatbuffers.h>)
  if(ARG_TESTKIT)
    add_library(${ARG_TESTKIT} STATIC ${registry} ${sample_sources})
    if(VORN_GENERATED_O0)
      target_compile_options(${ARG_TESTKIT} PRIVATE -O0)
    endif()
    if(VORN_UNITY)
      set_target_properties(${ARG_TESTKIT} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    endif()
    vorn_precompile(${ARG_TESTKIT} messages/common/Codec.h)
    target_include_directories(${ARG_TESTKIT} PUBLIC ${CMAKE_SOURCE_DIR} ${VORN_GEN_DIR})
    target_link_libraries(${ARG_TESTKIT} PUBLIC ${target})
    add_dependencies(${ARG_TESTKIT} ${target}_codegen)
  endif()
  set_property(GLOBAL PROPERTY VORN_FBS_ALL_${ARG_PREFIX} ${out}/All.fbs)
  set_property(GLOBAL PROPERTY VORN_FBS_SCHEMA_DIR_${ARG_PREFIX} ${ARG_SCHEMA_DIR})
endfunction()

# vorn_flatbuffers_fixtures(<target> PREFIX <prefix> JSON_DIR <dir> OUT_DIR <dir>)
# Runs `flatc -b` at build time over every <JSON_DIR>/*.json: a file named
# <root type>.<case>.json (root type dotted, e.g.
# VORN.NetPacket.C2S.sNetSend_Reconnect.nulls.json) becomes <OUT_DIR>/<same
# stem>.bin. Tests compare packed bytes with these outside-produced buffers.
function(vorn_flatbuffers_fixtures target)
  cmake_parse_arguments(ARG "" "PREFIX;JSON_DIR;OUT_DIR" "" ${ARGN})
  get_property(all GLOBAL PROPERTY VORN_FBS_ALL_${ARG_PREFIX})
  get_property(schema_dir GLOBAL PROPERTY VORN_FBS_SCHEMA_DIR_${ARG_PREFIX})
  file(GLOB_RECURSE schemas CONFIGURE_DEPENDS ${schema_dir}/*.fbs)
  file(GLOB jsons CONFIGURE_DEPENDS ${ARG_JSON_DIR}/*.json)
  # flatc parses the text schemas once, into a binary schema that each
  # conversion then loads in no time (parsing them took 0.1 s a file).
  set(bfbs ${ARG_OUT_DIR}/All.bfbs)
  add_custom_command(
    OUTPUT ${bfbs}
    COMMAND ${VORN_FLATC} -b --schema -I ${schema_dir} -o ${ARG_OUT_DIR} ${all}
    DEPENDS ${schemas} ${all}
    COMMENT "flatc -b --schema ${ARG_PREFIX}"
    VERBATIM)
  set(bins)
  foreach(json IN LISTS jsons)
    get_filename_component(name ${json} NAME)
    string(REGEX REPLACE "\\.json$" "" base ${name})
    # root type: the dotted name up to the table (first part starting "sNet")
    string(REGEX MATCH "^(.*\\.sNet[A-Za-z0-9_]+)" root ${base})
    set(bin ${ARG_OUT_DIR}/${base}.bin)
    add_custom_command(
      OUTPUT ${bin}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUT_DIR}/tmp_${base}
      COMMAND ${VORN_FLATC} -b --root-type ${root} -o ${ARG_OUT_DIR}/tmp_${base} ${bfbs} ${json}
      COMMAND ${CMAKE_COMMAND} -E rename ${ARG_OUT_DIR}/tmp_${base}/${base}.bin ${bin}
      COMMAND ${CMAKE_COMMAND} -E remove_directory ${ARG_OUT_DIR}/tmp_${base}
      DEPENDS ${json} ${bfbs}
      COMMENT "flatc -b ${name}"
      VERBATIM)
    list(APPEND bins ${bin})
  endforeach()
  add_custom_target(${target}_fixtures DEPENDS ${bins})
  add_dependencies(${target} ${target}_fixtures)
endfunction()
