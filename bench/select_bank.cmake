# Select Bank over an FI list of 100 and of 10,000 institutions: opening
# with the account's bank selected.
koravel_add_benchmark(select_bank_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/select_bank_bench.cpp
  LIBS "$<LINK_LIBRARY:WHOLE_ARCHIVE,koravel_screens_online>")
if(TARGET select_bank_bench)
  add_dependencies(bench select_bank_bench)
endif()
