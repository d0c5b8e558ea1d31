# Registry set and query on the SQLite store.
koravel_add_benchmark(registry_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/registry_bench.cpp LIBS platform_kernel)
if(TARGET registry_bench)
  add_dependencies(bench registry_bench)
endif()
