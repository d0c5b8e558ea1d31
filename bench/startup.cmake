# Start-up, each iteration a fresh process: an empty statement parsed by a
# program on the OFX library beside onsgmls on the same body, and Koravel's
# headless start to idle beside an empty program on the same shared libraries.
koravel_add_benchmark(startup_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp
  LIBS platform_core)
if(TARGET startup_bench)
  # The programs it starts: a statement parse on the library alone, and
  # nothing on Koravel's shared libraries (the loader's own cost).
  add_executable(startup_statement_parse ${CMAKE_CURRENT_LIST_DIR}/StatementParseProgram.cpp)
  target_link_libraries(startup_statement_parse PRIVATE Finlet)
  add_executable(startup_empty_program ${CMAKE_CURRENT_LIST_DIR}/EmptyProgram.cpp)
  target_link_libraries(startup_empty_program PRIVATE platform Finlet)
  target_link_options(startup_empty_program PRIVATE -Wl,--no-as-needed)
  add_dependencies(startup_bench startup_statement_parse startup_empty_program KoravelPPC)
  add_dependencies(bench startup_bench)
endif()
