# vorn_key_setting(<var> <placeholder>)
# Key material is a build setting, never a source file. A Debug build, and a
# tree configured with -DVORN_TEST_KEYS=ON (benchmarks, fuzzers, tests built
# optimised), falls back to the committed placeholder when <var> is empty; a
# Release or MinSizeRel build without the product's value stops here, so a
# shipped client never carries the placeholders.
option(VORN_TEST_KEYS "Accept the committed placeholder key material in an optimised build" OFF)

function(vorn_key_setting var placeholder)
  if(NOT "${${var}}" STREQUAL "")
    return()
  endif()
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$" AND NOT VORN_TEST_KEYS)
    message(FATAL_ERROR
      "${var} is not set. A ${CMAKE_BUILD_TYPE} build needs the product's key material: "
      "pass -D${var}=<value> (and the other key settings), or -DVORN_TEST_KEYS=ON "
      "for a build that only runs tests or benchmarks with the committed placeholders.")
  endif()
  set(${var} "${placeholder}" PARENT_SCOPE)
endfunction()
