# Every outside library comes from Debian's packages; the list of packages is
# in ./vorn. Targets are found once here so folders only name them.
find_package(Threads REQUIRED)
if(VORN_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(VORN_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(FlatBuffers REQUIRED)
find_package(Boost 1.81 REQUIRED)
find_program(VORN_FLATC flatc REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

find_path(BROTLI_INCLUDE_DIR brotli/decode.h REQUIRED)
find_library(BROTLI_DEC_LIBRARY brotlidec REQUIRED)
find_library(BROTLI_ENC_LIBRARY brotlienc REQUIRED)
add_library(vorn_brotli INTERFACE)
target_include_directories(vorn_brotli SYSTEM INTERFACE ${BROTLI_INCLUDE_DIR})
target_link_libraries(vorn_brotli INTERFACE ${BROTLI_DEC_LIBRARY} ${BROTLI_ENC_LIBRARY})

# RE2's Debian package ships pkg-config data only.
find_path(RE2_INCLUDE_DIR re2/re2.h REQUIRED)
find_library(RE2_LIBRARY re2 REQUIRED)
add_library(vorn_re2 INTERFACE)
target_include_directories(vorn_re2 SYSTEM INTERFACE ${RE2_INCLUDE_DIR})
target_link_libraries(vorn_re2 INTERFACE ${RE2_LIBRARY} Threads::Threads)

# Recast/Detour ship no CMake config. Detour (queries) links into the engine;
# Recast (baking) only into the baker, never into the client.
find_path(RECAST_INCLUDE_DIR NAMES Recast.h DetourNavMesh.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(vorn_detour INTERFACE)
target_include_directories(vorn_detour SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(vorn_detour INTERFACE ${DETOUR_LIBRARY})
add_library(vorn_recast INTERFACE)
target_include_directories(vorn_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(vorn_recast INTERFACE ${RECAST_LIBRARY})
