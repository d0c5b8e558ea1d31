# Full-screen repaint of a window with twenty text lines, and composing the screen.
koravel_add_benchmark(ui_repaint_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_repaint_bench.cpp
  LIBS "$<LINK_GROUP:RESCAN,platform_user,platform_display,platform_gdi,platform_kernel>")
if(TARGET ui_repaint_bench)
  add_dependencies(bench ui_repaint_bench)
endif()
