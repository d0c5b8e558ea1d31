# Statement parsing of the OFX client library.
koravel_add_benchmark(finlet_bench
  SOURCES ${CMAKE_SOURCE_DIR}/Finlet/bench/StatementParse_bench.cpp
  LIBS finlet_static platform_kernel)
if(TARGET finlet_bench)
  # The benchmarks' child processes and the OFX DTD.
  target_include_directories(finlet_bench PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  # The parse of one statement file as a process of its own, which the
  # benchmark times against onsgmls.
  add_executable(finlet_parse_statement ${CMAKE_SOURCE_DIR}/Finlet/bench/StatementParseProcess.cpp)
  target_link_libraries(finlet_parse_statement PRIVATE finlet_static platform_kernel)
  add_dependencies(finlet_bench finlet_parse_statement)
  add_dependencies(bench finlet_bench)
endif()
