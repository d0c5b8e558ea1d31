# The list editors' rows: filling, deleting in and reading a payee list of
# 100 and of 10,000 payees.
koravel_add_benchmark(list_editor_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/list_editor_bench.cpp
  LIBS koravel_screens_lists)
if(TARGET list_editor_bench)
  add_dependencies(bench list_editor_bench)
endif()
