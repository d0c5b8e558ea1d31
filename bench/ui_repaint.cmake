# Full repaint of the register at the four screen sizes, and composing the screen.
koravel_add_benchmark(ui_repaint_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_repaint_bench.cpp
  LIBS "$<LINK_LIBRARY:WHOLE_ARCHIVE,koravel_screens_accounts>")
if(TARGET ui_repaint_bench)
  # The screen's composition is the window manager's own, on a cairo surface.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(UI_REPAINT_CAIRO REQUIRED IMPORTED_TARGET cairo)
  target_include_directories(ui_repaint_bench PRIVATE ${CMAKE_SOURCE_DIR}/Platform/src)
  target_link_libraries(ui_repaint_bench PRIVATE PkgConfig::UI_REPAINT_CAIRO)
  add_dependencies(bench ui_repaint_bench)
endif()
