# Flags for everything we compile. Single-precision results must match the
# original runtime bit for bit, so no contraction into fused multiply-add and
# no fast-math anywhere, generated code included.
add_compile_options(-ffp-contract=off -fno-fast-math -fno-omit-frame-pointer)
# x86-64 evaluates float in SSE registers, one rounding per operation.
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|aarch64|arm64")
  message(WARNING "floating-point evaluation on ${CMAKE_SYSTEM_PROCESSOR} is unchecked")
endif()

# Warnings are errors on our own code only (see vorn_warnings); generated code
# and third-party headers are compiled without -Werror.
set(VORN_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports overlapping copies inside std::string at -O3 that cannot
  # happen (GCC bug 105329).
  list(APPEND VORN_WARNINGS -Wno-restrict)
  # ... and, in optimised builds, writes past the end of a vector that grows
  # by insert() (GCC bugs 106199, 107852), through runtime/BinaryWriter.h.
  list(APPEND VORN_WARNINGS $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow>)
endif()

# ccache, unless a launcher is given (-DCMAKE_CXX_COMPILER_LAUNCHER or the
# environment variable of that name, e.g. a wrapper that times each step).
# ccache caches units built on a precompiled header only with this sloppiness
# (and clang's header without its time stamp, below).
find_program(VORN_CCACHE ccache)
if(VORN_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(VORN_CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${VORN_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${VORN_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VORN_CCACHE_LAUNCHER})
endif()

# Precompiled headers for the heavy headers nearly every unit of a target
# includes (GoogleTest and the folder's fixtures in the test programs, the
# models' roots in the libraries); see vorn_test and vorn_library. Under the
# sanitizers they take about a quarter off such a unit.
# On with clang only: GCC 12 fails a unit now and then with "PCH allocation
# failure" when it cannot map the precompiled header where it was made.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(_vorn_pch_default ON)
else()
  set(_vorn_pch_default OFF)
endif()
option(VORN_PCH "Precompile the heavy shared headers" ${_vorn_pch_default})
if(VORN_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # a time stamp in the header would make ccache miss every unit built on it
  add_compile_options(-Xclang -fno-pch-timestamp)
endif()

# Thin archives: a library's archive names its objects instead of holding a
# second copy of them, a few gigabytes a tree.
foreach(_vorn_lang C CXX)
  set(CMAKE_${_vorn_lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${_vorn_lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VORN_HAVE_LLD)
if(VORN_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The coverage tree of ./vorn cover (clang's source-based coverage): the
# client's own libraries and program are instrumented (vorn_library, outside
# tests/), every program links the profile runtime. Its optimised link keeps
# every function and folds none (no --gc-sections, no ICF, below), so that a
# function no client code calls is counted as never entered, not left out.
option(VORN_COVERAGE "Instrument the client's own code for source-based coverage (clang)" OFF)
set(VORN_COVERAGE_FLAGS)
if(VORN_COVERAGE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR VORN_SANITIZE OR VORN_TSAN OR VORN_FUZZ OR VORN_TEXT_ORDER_RECORD)
    message(FATAL_ERROR "VORN_COVERAGE needs clang and a tree without sanitizers or the text-order recorder")
  endif()
  # A program writes its profile only where LLVM_PROFILE_FILE says (a build
  # step or a test listing, none). The mapping names files from the build
  # tree, not from the folder it was built in: ccache hands one tree's objects
  # to a tree elsewhere. A profile names a file-local function by its unit's
  # file name, the same in every library's unity unit: unique internal names
  # keep two such functions from taking each other's counts, or dropping out
  # of the count as a mismatch.
  set(VORN_COVERAGE_FLAGS -fprofile-instr-generate=/dev/null -fcoverage-mapping -fcoverage-compilation-dir=.
    -funique-internal-linkage-names)
  add_link_options(-fprofile-instr-generate)
endif()

# Optimised trees: a section for each function and datum, so that the link
# drops what nothing reaches and folds identical code (safe folding leaves
# apart every function whose address is taken). Most of the client's peak
# resident memory is its own code, paged in 64 KB at a time wherever a
# function runs, so less and denser code is less memory.
set(VORN_LINK_GC OFF)
if(VORN_HAVE_LLD AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND NOT (VORN_SANITIZE OR VORN_TSAN OR VORN_FUZZ OR VORN_COVERAGE))
  set(VORN_LINK_GC ON)
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections -Wl,--icf=safe)
endif()

# A tree that records the functions the client's roads run, first called
# first, for the client's text order (cmake/text_order.py).
option(VORN_TEXT_ORDER_RECORD "Record the functions the client runs, for its text order (clang)" OFF)
if(VORN_TEXT_ORDER_RECORD)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR VORN_SANITIZE OR VORN_TSAN OR VORN_FUZZ)
    message(FATAL_ERROR "VORN_TEXT_ORDER_RECORD needs clang and a tree without sanitizers")
  endif()
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fsanitize-coverage=func,trace-pc-guard>)
endif()

# Debug information: "lines" (file and line tables: sanitizer reports and
# backtraces still name the line) costs about a third less compile time than
# "full", which a debugger needs for variables. The sanitizer tree, which CI
# builds from cold, and the ThreadSanitizer tree default to lines.
if(VORN_SANITIZE OR VORN_TSAN)
  set(_vorn_debug_info_default lines)
else()
  set(_vorn_debug_info_default full)
endif()
set(VORN_DEBUG_INFO ${_vorn_debug_info_default} CACHE STRING "Debug information of Debug builds: full or lines")
set_property(CACHE VORN_DEBUG_INFO PROPERTY STRINGS full lines)
if(VORN_DEBUG_INFO STREQUAL "lines")
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_C_FLAGS_DEBUG "${CMAKE_C_FLAGS_DEBUG}")
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
elseif(NOT VORN_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "VORN_DEBUG_INFO: full or lines, not '${VORN_DEBUG_INFO}'")
endif()

if(VORN_SANITIZE)
  set(VORN_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang 14 cannot emit the function-type check for coroutine frames
    # ("Cannot represent a difference across sections"); GCC has no such check.
    list(APPEND VORN_SAN_FLAGS -fno-sanitize=function)
  endif()
  # -O1 keeps sanitized test runs fast without hiding reports.
  add_compile_options(${VORN_SAN_FLAGS} -O1)
  add_link_options(${VORN_SAN_FLAGS})
  # ctest starts a test program once per test: a position-dependent program
  # skips its millions of start-up relocations, about a tenth of a second
  # each time. Only the check tree does this; shipped builds stay position
  # independent.
  add_link_options(-no-pie)
  # Fifty-odd test programs each link most of the libraries: dropping the
  # code a program never reaches and packing its line tables keeps the tree
  # many gigabytes smaller on a disk that CI shares.
  if(VORN_HAVE_LLD)
    add_compile_options(-ffunction-sections -fdata-sections)
    add_link_options(-Wl,--gc-sections -Wl,--compress-debug-sections=zlib)
  endif()
endif()

if(VORN_TSAN)
  if(VORN_SANITIZE)
    message(FATAL_ERROR "VORN_TSAN and VORN_SANITIZE cannot share a build tree")
  endif()
  add_compile_options(-fsanitize=thread -O1)
  add_link_options(-fsanitize=thread)
endif()

if(VORN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VORN_FUZZ needs clang (CXX=clang++)")
  endif()
  # clang 14 cannot emit the function-type check for coroutine frames
  # ("Cannot represent a difference across sections").
  # A report ends the run, as it does in the test build, so a finding is
  # never printed and passed over.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
