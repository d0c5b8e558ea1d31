# Reconciling an account of 100 and of 100,000 open transactions: opening
# the reconcile list, All and None, one tick, and a purge of every row.
koravel_add_benchmark(reconcile_open SOURCES ${CMAKE_CURRENT_LIST_DIR}/reconcile_open_bench.cpp
  LIBS "$<LINK_LIBRARY:WHOLE_ARCHIVE,koravel_screens_accounts>")
if(TARGET reconcile_open)
  add_dependencies(bench reconcile_open)
endif()
