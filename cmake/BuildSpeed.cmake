# Build speed. Most of a translation unit's compile time here goes to the standard, JSON and
# GoogleTest headers (a test file is about 150,000 lines once they are in), so they are
# precompiled once per build folder and every target reuses that header:
# - the libraries, tools, front end and benchmarks share one (target tarnvale_pch_code);
# - the test binaries share one that also holds GoogleTest (tarnvale_pch_tests);
# - the fuzz targets have other sanitizer flags and are left alone.
# A precompiled header is forced into every file, so it can hide a missing #include: one
# build in CI (the optimised clang one) turns TARNVALE_PCH off to keep the includes honest.
# Call tarnvale_precompile_headers() once, after every folder has been added.
option(TARNVALE_PCH "Precompile the standard, JSON and GoogleTest headers" ON)

set(TARNVALE_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <iostream> <limits> <map> <memory> <optional> <set>
  <span> <sstream> <string> <string_view> <system_error> <utility> <vector>
  <nlohmann/json.hpp>)

# Every build-system target in `dir` and the folders below it.
function(tarnvale_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tarnvale_collect_targets("${sub}" sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# A target of its own that makes a precompiled header and nothing else, so that using the
# header never means building some other real target first.
function(tarnvale_pch_owner name)
  set(src "${PROJECT_BINARY_DIR}/${name}.cpp")
  if(NOT EXISTS "${src}")
    file(WRITE "${src}" "// Only here to make the precompiled header.\n")
  endif()
  add_library(${name} OBJECT "${src}")
  target_link_libraries(${name} PRIVATE nlohmann_json::nlohmann_json tarnvale_warnings)
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

function(tarnvale_precompile_headers)
  if(NOT TARNVALE_PCH)
    return()
  endif()
  tarnvale_collect_targets("${PROJECT_SOURCE_DIR}" targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(srcdir ${t} SOURCE_DIR)
    if(srcdir MATCHES "^${PROJECT_SOURCE_DIR}/fuzz")
      continue()
    endif()
    if(srcdir MATCHES "^${PROJECT_SOURCE_DIR}/tests")
      if(NOT TARGET tarnvale_pch_tests)
        tarnvale_pch_owner(tarnvale_pch_tests ${TARNVALE_PCH_HEADERS} <gtest/gtest.h>)
        # GoogleTest's definitions shape its header: the owner gets them as the tests do.
        find_package(GTest REQUIRED)
        target_link_libraries(tarnvale_pch_tests PRIVATE GTest::gtest)
      endif()
      target_precompile_headers(${t} REUSE_FROM tarnvale_pch_tests)
    else()
      if(NOT TARGET tarnvale_pch_code)
        tarnvale_pch_owner(tarnvale_pch_code ${TARNVALE_PCH_HEADERS})
      endif()
      target_precompile_headers(${t} REUSE_FROM tarnvale_pch_code)
    endif()
  endforeach()
endfunction()

# Links of the sanitizer builds take several hundred MB each: Ninja runs at most this many
# at once, whatever -j says.
set(TARNVALE_LINK_JOBS 4 CACHE STRING "Links Ninja runs at once")
set_property(GLOBAL APPEND PROPERTY JOB_POOLS tarnvale_link=${TARNVALE_LINK_JOBS})
set(CMAKE_JOB_POOL_LINK tarnvale_link)
