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

find_program(VORN_CCACHE ccache)
if(VORN_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${VORN_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VORN_CCACHE})
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VORN_HAVE_LLD)
if(VORN_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(VORN_SANITIZE)
  set(VORN_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all)
  # -O1 keeps sanitized test runs fast without hiding reports.
  add_compile_options(${VORN_SAN_FLAGS} -O1)
  add_link_options(${VORN_SAN_FLAGS})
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
