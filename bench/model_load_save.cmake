# Loading and saving a data folder through the model against plain file
# calls, and Koravel's Exit on it.
koravel_add_benchmark(model_load_save_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_load_save_bench.cpp LIBS koravel_model koravel_resources)
if(TARGET model_load_save_bench)
  add_dependencies(model_load_save_bench KoravelPPC)
  add_dependencies(bench model_load_save_bench)
endif()
# The same on a person's folder: one full account, 20,000 payees, 2,000
# scheduled items.
koravel_add_benchmark(model_load_save_person_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_load_save_bench.cpp
  LIBS koravel_model koravel_resources)
if(TARGET model_load_save_person_bench)
  target_compile_definitions(model_load_save_person_bench PRIVATE KORAVEL_BENCH_PERSON_FOLDER)
  add_dependencies(model_load_save_person_bench KoravelPPC)
  add_dependencies(bench model_load_save_person_bench)
endif()
