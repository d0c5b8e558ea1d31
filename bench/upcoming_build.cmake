# Building the upcoming list of a year of weekly and fortnightly items:
# 520 and 52,000 occurrences compared per occurrence.
koravel_add_benchmark(upcoming_build_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/upcoming_build_bench.cpp
  LIBS koravel_model)
if(TARGET upcoming_build_bench)
  add_dependencies(bench upcoming_build_bench)
endif()
