# The statement parse with the import's texts of every transaction kept.
koravel_add_benchmark(statement_import_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/statement_import_bench.cpp
  LIBS finlet_static platform_kernel)
if(TARGET statement_import_bench)
  # The import's texts of a downloaded transaction; the statement
  # benchmarks' shared parts.
  set(statement_import_includes ${CMAKE_SOURCE_DIR}/KoravelPPC ${CMAKE_SOURCE_DIR}/Finlet/bench ${CMAKE_CURRENT_LIST_DIR})
  target_include_directories(statement_import_bench PRIVATE ${statement_import_includes})
  # The import's path over one statement file, as a process of its own on
  # the shared libraries as the program loads them, which the benchmark
  # times against onsgmls.
  add_executable(statement_import ${CMAKE_CURRENT_LIST_DIR}/StatementImportProcess.cpp)
  target_link_libraries(statement_import PRIVATE Finlet platform_core)
  target_include_directories(statement_import PRIVATE ${statement_import_includes})
  add_dependencies(statement_import_bench statement_import)
  add_dependencies(bench statement_import_bench)
endif()
