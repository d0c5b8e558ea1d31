# The program's pictures, drawn by the generator at build time, and the
# resources library of the whole program; then the program itself.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KORAVEL_CAIRO REQUIRED IMPORTED_TARGET cairo)

add_executable(koravel_bitmapgen ${CMAKE_CURRENT_SOURCE_DIR}/resources/bitmapgen/GenerateBitmaps.cpp)
target_link_libraries(koravel_bitmapgen PRIVATE PkgConfig::KORAVEL_CAIRO)
set_target_properties(koravel_bitmapgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

set(koravel_bitmaps_cpp ${CMAKE_CURRENT_BINARY_DIR}/generated/ProgramBitmaps.cpp)
add_custom_command(
  OUTPUT ${koravel_bitmaps_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND koravel_bitmapgen ${koravel_bitmaps_cpp}
  DEPENDS koravel_bitmapgen
  COMMENT "Drawing the program's pictures")

add_library(koravel_program_resources STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/ProgramResources.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/ProgramMenus.cpp
  ${koravel_bitmaps_cpp})
target_include_directories(koravel_program_resources PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(koravel_program_resources PUBLIC platform koravel_resources)

add_executable(KoravelPPC ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
target_link_libraries(KoravelPPC PRIVATE koravel_shell)
get_property(koravel_screen_libraries GLOBAL PROPERTY KORAVEL_SCREEN_LIBRARIES)
foreach(screen_library ${koravel_screen_libraries})
  target_link_libraries(KoravelPPC PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${screen_library}>")
endforeach()
set_target_properties(KoravelPPC PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# What the device's installer does for the run command: the install folder.
add_executable(koravel-install ${CMAKE_CURRENT_SOURCE_DIR}/install/InstallMain.cpp)
target_link_libraries(koravel-install PRIVATE platform)
set_target_properties(koravel-install PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# The help file goes beside the programs, where the run command finds it.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/resources/Koravel.htm ${CMAKE_BINARY_DIR}/bin/Koravel.htm COPYONLY)
