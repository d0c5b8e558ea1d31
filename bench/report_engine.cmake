# The report engine: payee, category and class reports over all dates of a
# data set of 20 accounts and 200,000 transactions, beside loading that data
# set from disk; the first report after a fresh process opens it, and again.
koravel_add_benchmark(report_engine_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/report_engine_bench.cpp
  LIBS koravel_model)
if(TARGET report_engine_bench)
  add_dependencies(bench report_engine_bench)
endif()
