# The model at scale: register rows, sort keys, reconcile items and list
# look-ups at 100 and 100,000 transactions, compared per row.
koravel_add_benchmark(model_scale_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_scale_bench.cpp
  LIBS koravel_model koravel_resources)
if(TARGET model_scale_bench)
  add_dependencies(bench model_scale_bench)
endif()
