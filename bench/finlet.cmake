# Statement parsing of the OFX client library.
koravel_add_benchmark(finlet_bench
  SOURCES ${CMAKE_SOURCE_DIR}/Finlet/bench/StatementParse_bench.cpp
  LIBS finlet_static platform_kernel)
if(TARGET finlet_bench)
  add_dependencies(bench finlet_bench)
endif()
