# The report screens at scale: a payee report of 20,000 payees over 200,000
# transactions with the table's lines beside computing it alone, and the
# detail lines of a row of 100,000 transactions beside one of 100.
koravel_add_benchmark(report_screens_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/report_screens_bench.cpp
  LIBS koravel_screens_planning)
if(TARGET report_screens_bench)
  add_dependencies(bench report_screens_bench)
endif()
