# Precompiled headers: the standard library, nlohmann json, fmt and glm (and GoogleTest +
# GoogleMock for the tests) parse once per build instead of once per source file.
# Only third-party headers go in: our own headers are always parsed, so a source that
# uses one of them still has to include it. A source that forgets a standard or
# third-party include still builds here, and fails with the headers off: check with
#   cmake --preset default -DROLL_PCH=OFF && cmake --build --preset default
option(ROLL_PCH "Precompile the standard and third-party headers every source includes" ON)

# ccache takes a source that uses a precompiled header only when told that the header's
# macros and __TIME__ need not be compared; without this every such compile is a miss.
if(ROLL_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

set(ROLL_PCH_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <filesystem> <fstream> <functional> <map>
  <memory> <optional> <set> <span> <sstream> <string> <string_view> <unordered_map> <utility>
  <vector>
  <fmt/format.h> <nlohmann/json.hpp>
  <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/mat4x4.hpp> <glm/geometric.hpp>
  <glm/gtc/quaternion.hpp>)

# Test sources are compiled with light optimisation (-Og) outside Debug: the code under
# test is the libraries, built as the preset says; the test bodies themselves, hundreds of
# expanded assertions each, take twice as long at -O2 and gain nothing from it.
set(ROLL_TEST_OPTIMISE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-Og>)

# One object library per kind of target holds the precompiled header; the targets reuse it.
# Its compile flags must match theirs (GCC ignores a header built with other options).
function(_roll_pch_holder name)
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/PchHolder.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  roll_warnings(${name})
endfunction()

# Our libraries and tools use one in unoptimised builds only. GCC keeps its middle-end
# warnings quiet inside the standard headers, but not inside those it read from a
# precompiled header: at -O2 GCC 12's false -Warray-bounds on std::string concatenation
# then shows up in our sources.
set(ROLL_LIBRARY_PCH OFF)
if(ROLL_PCH AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(ROLL_LIBRARY_PCH ON)
endif()

if(ROLL_PCH)
  set(third_party nlohmann_json::nlohmann_json fmt::fmt spdlog::spdlog glm::glm)
  if(ROLL_LIBRARY_PCH)
    _roll_pch_holder(roll_pch ${third_party})
    target_precompile_headers(roll_pch PRIVATE ${ROLL_PCH_HEADERS})
  endif()
  if(ROLL_BUILD_TESTS)
    _roll_pch_holder(roll_test_pch ${third_party} GTest::gtest GTest::gmock)
    target_compile_options(roll_test_pch PRIVATE ${ROLL_TEST_OPTIMISE})
    target_precompile_headers(roll_test_pch PRIVATE ${ROLL_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  endif()
endif()

# roll_pch(TARGETS...): our libraries and tools (not engine_sdl: SDL's flags change the C
# library headers).
function(roll_pch)
  if(ROLL_LIBRARY_PCH)
    foreach(target ${ARGN})
      target_precompile_headers(${target} REUSE_FROM roll_pch)
    endforeach()
  endif()
endfunction()

# roll_test_pch(TARGET): every test executable (roll_test calls it).
function(roll_test_pch target)
  target_compile_options(${target} PRIVATE ${ROLL_TEST_OPTIMISE})
  if(ROLL_PCH)
    target_precompile_headers(${target} REUSE_FROM roll_test_pch)
  endif()
endfunction()
