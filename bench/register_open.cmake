# The register of an account of 100 and of 100,000 transactions: opening,
# Goto Bottom with its paint, a page down, a filter change and each sort.
koravel_add_benchmark(register_open SOURCES ${CMAKE_CURRENT_LIST_DIR}/register_open_bench.cpp
  LIBS "$<LINK_LIBRARY:WHOLE_ARCHIVE,koravel_screens_accounts>")
if(TARGET register_open)
  add_dependencies(bench register_open)
endif()
