# Go Online for one account through the local OFX and FI-directory servers,
# timed in a fresh process against Finlet's parse of the same answer. It
# needs the servers and the library's objects that trust their key, which
# are built with the tests.
if(TARGET finlet_online_testing)
  koravel_add_benchmark(go_online_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/go_online_bench.cpp
    LIBS koravel_model finlet_online_testing platform_kernel)
endif()
if(TARGET go_online_bench)
  target_include_directories(go_online_bench PRIVATE ${CMAKE_SOURCE_DIR}/KoravelPPC
                             ${CMAKE_SOURCE_DIR}/KoravelPPC/model ${CMAKE_SOURCE_DIR}/Finlet/bench ${CMAKE_CURRENT_LIST_DIR})
  add_dependencies(bench go_online_bench)
endif()
