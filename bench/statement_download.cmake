# A statement answer downloaded, matched and stored into an account, timed
# against Finlet's parse of the same answer in the same run.
koravel_add_benchmark(statement_download_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/statement_download_bench.cpp
  LIBS koravel_model platform_kernel)
if(TARGET statement_download_bench)
  target_include_directories(statement_download_bench PRIVATE ${CMAKE_SOURCE_DIR}/KoravelPPC
                             ${CMAKE_SOURCE_DIR}/KoravelPPC/model ${CMAKE_SOURCE_DIR}/Finlet/bench ${CMAKE_CURRENT_LIST_DIR})
  add_dependencies(bench statement_download_bench)
endif()
