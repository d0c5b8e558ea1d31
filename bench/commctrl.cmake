# The list view: creating, filling and painting owner-data lists of 100 and
# of 1,000,000 rows.
koravel_add_benchmark(commctrl_bench SOURCES ${CMAKE_SOURCE_DIR}/Platform/src/commctrl/ListView_bench.cpp
  LIBS "$<LINK_GROUP:RESCAN,platform_commctrl,platform_controls,platform_user,platform_display,platform_gdi,platform_kernel>")
if(TARGET commctrl_bench)
  add_dependencies(bench commctrl_bench)
endif()
