# Device path look-up in a crowded folder: a missing name's Exists, and a
# new file's create and delete.
koravel_add_benchmark(device_path_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_path_bench.cpp LIBS platform_kernel)
if(TARGET device_path_bench)
  add_dependencies(bench device_path_bench)
endif()
