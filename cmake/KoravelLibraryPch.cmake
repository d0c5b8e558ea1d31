# A precompiled header for each library of several sources: the standard
# headers most sources include and the platform's. Parsing them took about
# half of a library source's compile.
set(KORAVEL_LIBRARY_PCH_HEADERS
  <algorithm> <atomic> <cstddef> <cstdint> <cstring> <functional> <limits> <memory>
  <mutex> <string> <string_view> <unordered_map> <utility> <vector> <platform/win32.h>)
# A library of fewer sources gains less than its header costs to build.
set(KORAVEL_LIBRARY_PCH_LEAST_SOURCES 6)

function(koravel_library_pch_in folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC|OBJECT)_LIBRARY$")
      continue()
    endif()
    get_target_property(headers ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(headers OR reused)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count GREATER_EQUAL KORAVEL_LIBRARY_PCH_LEAST_SOURCES)
      target_precompile_headers(${target} PRIVATE ${KORAVEL_LIBRARY_PCH_HEADERS})
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    koravel_library_pch_in(${subfolder})
  endforeach()
endfunction()
