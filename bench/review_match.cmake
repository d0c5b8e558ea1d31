# The review of waiting downloads and the match view in a register of 100
# and of 100,000 transactions: an Accept, Next, and the match view opened.
koravel_add_benchmark(review_match SOURCES ${CMAKE_CURRENT_LIST_DIR}/review_match_bench.cpp
  LIBS "$<LINK_LIBRARY:WHOLE_ARCHIVE,koravel_screens_online>")
if(TARGET review_match)
  add_dependencies(bench review_match)
endif()
