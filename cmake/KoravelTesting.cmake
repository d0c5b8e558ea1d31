# Helpers for test and benchmark targets.
if(KORAVEL_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # Tests that also run in the sanitizer build depend on this target.
  add_custom_target(sanitize_tests)
  # Every test program's main(): sets KORAVEL_DISPLAY=headless and
  # KORAVEL_BIN_DIR (its own folder) unless they are set already.
  add_library(koravel_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/TestMain.cpp)
  target_link_libraries(koravel_test_main PUBLIC GTest::gtest GTest::gmock)
  # Test code is built for a quick compile: -Og (-O0 under the sanitizers,
  # where optimising the instrumented test code takes most of the build), and
  # one precompiled header of GoogleTest and the platform that every test
  # program shares. The code under test keeps the tree's optimisation.
  # SDL2's compile flags define _REENTRANT for the programs with windows; every
  # test file defines it too, so that one header serves them all.
  if(KORAVEL_SANITIZE)
    set(KORAVEL_TEST_COMPILE_OPTIONS -O0 -D_REENTRANT)
  else()
    set(KORAVEL_TEST_COMPILE_OPTIONS -Og -D_REENTRANT)
  endif()
  add_executable(koravel_test_pch ${CMAKE_CURRENT_LIST_DIR}/TestPch.cpp)
  target_link_libraries(koravel_test_pch PRIVATE GTest::gtest GTest::gmock platform_test_headers)
  target_compile_options(koravel_test_pch PRIVATE ${KORAVEL_TEST_COMPILE_OPTIONS})
  target_precompile_headers(koravel_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <platform/win32.h>)
endif()

# Gives a test program or test child the test code's compile options and the
# shared precompiled header.
function(koravel_test_code target)
  target_compile_options(${target} PRIVATE ${KORAVEL_TEST_COMPILE_OPTIONS})
  target_link_libraries(${target} PRIVATE platform_test_headers)
  target_precompile_headers(${target} REUSE_FROM koravel_test_pch)
endfunction()

# koravel_add_tests(<prefix> LIBS <libs...> [SOURCES <extra sources...>]
#                   [ONLINE_LIBS <libs...>] [SANITIZE])
# Makes one test program of the calling folder's *_test.cpp files:
#   <prefix>_tests          the folder's tests;
#   <prefix>_endtoend_tests its *EndToEnd*_test.cpp files, which drive the
#                           built programs; they always run in the sanitizer
#                           build too;
#   <prefix>_online_tests   its *Online_test.cpp files, which talk to local
#                           test servers: they also link ONLINE_LIBS and are
#                           left out, with a message at configure time, when
#                           one of those is not built. The test of a source
#                           beside it (CGoOnline_test.cpp of CGoOnline.cpp)
#                           is a test of that source, not an online one.
# SANITIZE marks the folder's other tests for the sanitizer run as well.
function(koravel_add_tests prefix)
  if(NOT KORAVEL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "SANITIZE" "" "LIBS;SOURCES;ONLINE_LIBS" ${ARGN})
  set(online_available TRUE)
  set(missing_online_libs)
  foreach(library ${ARG_ONLINE_LIBS})
    if(NOT TARGET ${library})
      set(online_available FALSE)
      list(APPEND missing_online_libs ${library})
    endif()
  endforeach()
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(plain_sources)
  set(endtoend_sources)
  set(online_sources)
  set(endtoend_online FALSE)
  set(left_out)
  foreach(test_source ${test_sources})
    get_filename_component(test_name ${test_source} NAME_WE)
    set(online FALSE)
    string(REGEX REPLACE "_test$" "" tested_name ${test_name})
    if(ARG_ONLINE_LIBS AND test_name MATCHES "Online_test$"
       AND NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${tested_name}.cpp)
      set(online TRUE)
      if(NOT online_available)
        list(APPEND left_out ${test_name})
        continue()
      endif()
    endif()
    if(test_name MATCHES "EndToEnd")
      list(APPEND endtoend_sources ${test_source})
      if(online)
        set(endtoend_online TRUE)
      endif()
    elseif(online)
      list(APPEND online_sources ${test_source})
    else()
      list(APPEND plain_sources ${test_source})
    endif()
  endforeach()
  if(left_out)
    list(JOIN missing_online_libs ", " missing)
    list(JOIN left_out ", " names)
    message(STATUS "${prefix}: online tests left out (${missing} not built): ${names}")
  endif()
  set(sanitize)
  if(ARG_SANITIZE)
    set(sanitize SANITIZE)
  endif()
  set(endtoend_libs ${ARG_LIBS})
  if(endtoend_online)
    list(APPEND endtoend_libs ${ARG_ONLINE_LIBS})
  endif()
  koravel_test_program(${prefix}_tests "${plain_sources}" LIBS ${ARG_LIBS} SOURCES ${ARG_SOURCES} ${sanitize})
  koravel_test_program(${prefix}_online_tests "${online_sources}" LIBS ${ARG_LIBS} ${ARG_ONLINE_LIBS}
                       SOURCES ${ARG_SOURCES} ${sanitize})
  koravel_test_program(${prefix}_endtoend_tests "${endtoend_sources}" LIBS ${endtoend_libs}
                       SOURCES ${ARG_SOURCES} SANITIZE)
endfunction()

# One test program of `test_sources` (none: no program). Its tests carry the
# label <target>, or <target>-sanitize when they also run in the sanitizer
# build (ctest -L takes a regular expression, so -L sanitize finds these).
function(koravel_test_program target test_sources)
  if(NOT test_sources)
    return()
  endif()
  cmake_parse_arguments(ARG "SANITIZE" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${target} ${test_sources} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} koravel_test_main)
  koravel_test_code(${target})
  # For platform/test_data.h.
  target_compile_definitions(${target} PRIVATE KORAVEL_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  # One label per test (a list would not survive gtest_discover_tests).
  set(labels ${target})
  if(ARG_SANITIZE)
    set(labels ${target}-sanitize)
    add_dependencies(sanitize_tests ${target})
  endif()
  # Programs that drive built programs take longest: ctest starts them first
  # (without cost data of an earlier run it goes by this estimate).
  set(cost 1)
  if(target MATCHES "_endtoend_tests$")
    set(cost 30)
  endif()
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS ${labels}
      COST ${cost}
      TIMEOUT 300)
endfunction()

# koravel_add_test_children(<prefix> LIBS <libs...>)
# Builds one program <prefix>_<name> per *_child.cpp in the calling folder,
# for tests that need a second process. Tests find them in $KORAVEL_BIN_DIR.
function(koravel_add_test_children prefix)
  if(NOT KORAVEL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB child_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_child.cpp)
  set(child_targets)
  foreach(child_source ${child_sources})
    get_filename_component(child_name ${child_source} NAME_WE)
    add_executable(${prefix}_${child_name} ${child_source})
    target_link_libraries(${prefix}_${child_name} PRIVATE ${ARG_LIBS})
    list(APPEND child_targets ${prefix}_${child_name})
  endforeach()
  # The folder's tests start these programs, so they are built with them.
  get_property(folder_targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${folder_targets})
    if(target MATCHES "_tests$" AND child_targets)
      add_dependencies(${target} ${child_targets})
    endif()
  endforeach()
endfunction()

# koravel_add_benchmark(<name> SOURCES <sources...> LIBS <libs...>)
# Benchmarks are built with everything and run by hand.
function(koravel_add_benchmark name)
  if(NOT KORAVEL_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
