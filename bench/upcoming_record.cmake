# Record All of a year of weekly items into one account, and a Record with
# the rebuild after it, compared per occurrence.
koravel_add_benchmark(upcoming_record_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/upcoming_record_bench.cpp
  LIBS koravel_model koravel_resources)
if(TARGET upcoming_record_bench)
  add_dependencies(bench upcoming_record_bench)
endif()
