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
endif()

# koravel_add_tests(<prefix> LIBS <libs...> [SOURCES <extra sources...>]
#                   [ONLINE_LIBS <libs...>] [SANITIZE])
# Makes one test executable per *_test.cpp in the calling folder, so that
# one broken test file does not stop the others from building. The
# *Online_test.cpp programs, which talk to local test servers, also link
# ONLINE_LIBS and are left out when one of those is not built. SANITIZE
# marks the tests for the sanitizer run of the test command.
function(koravel_add_tests prefix)
  if(NOT KORAVEL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "SANITIZE" "" "LIBS;SOURCES;ONLINE_LIBS" ${ARGN})
  set(online_available TRUE)
  foreach(library ${ARG_ONLINE_LIBS})
    if(NOT TARGET ${library})
      set(online_available FALSE)
    endif()
  endforeach()
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(test_source ${test_sources})
    get_filename_component(test_name ${test_source} NAME_WE)
    set(online_libs)
    if(ARG_ONLINE_LIBS AND test_name MATCHES "Online_test$")
      if(NOT online_available)
        continue()
      endif()
      set(online_libs ${ARG_ONLINE_LIBS})
    endif()
    set(target ${prefix}_${test_name})
    add_executable(${target} ${test_source} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} ${online_libs} koravel_test_main)
    # One label per test (a list would not survive gtest_discover_tests);
    # ctest -L takes a regular expression, so -L sanitize finds these.
    set(labels ${prefix})
    if(ARG_SANITIZE)
      set(labels ${prefix}-sanitize)
      add_dependencies(sanitize_tests ${target})
    endif()
    gtest_discover_tests(${target}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      DISCOVERY_TIMEOUT 60
      PROPERTIES
        LABELS ${labels}
        TIMEOUT 300)
  endforeach()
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
    if(target MATCHES "_test$" AND child_targets)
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
