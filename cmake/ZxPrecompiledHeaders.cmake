# Precompiled headers: the standard library, Qt and GoogleTest take much of
# the parsing of every source, so each family of targets compiled with the
# same flags parses them once, in a target of its own that the family reuses
# (a reused header must be made without any target's own definitions). The
# libraries precompile only other projects' headers: the project's own stay
# where they are included, so that an edit rebuilds what uses it and a source
# sees no name it did not include. -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds
# without them, and so does a build through ccache: GCC's precompiled headers
# differ from one build to the next, so a compilation that includes one would
# never come from the cache.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT DEFINED CMAKE_DISABLE_PRECOMPILE_HEADERS)
  set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
endif()
find_package(Qt6 REQUIRED COMPONENTS Widgets)
set(ZX_STD_PRECOMPILED_HEADERS
  <algorithm> <any> <array> <deque> <functional> <map> <memory> <optional> <set> <span>
  <string> <string_view> <unordered_map> <unordered_set> <variant> <vector>)
set(ZX_QT_PRECOMPILED_HEADERS
  <QtCore/QPointer> <QtCore/QTimer> <QtGui/QImage> <QtGui/QKeyEvent> <QtGui/QPainter>
  <QtWidgets/QApplication> <QtWidgets/QWidget>)

# zx_add_precompiled_headers(<name> [EXECUTABLE] HEADERS <headers...> LIBS <libraries...>
#                            [OPTIONS <options...>])
# A target that compiles only the headers, with the flags of libraries (or,
# with EXECUTABLE, of programs) that link LIBS and add OPTIONS.
function(zx_add_precompiled_headers name)
  cmake_parse_arguments(ARG "EXECUTABLE" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the precompiled headers of ${name} alone.\n")
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(ARG_EXECUTABLE)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${name} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  endif()
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# zx_precompile_libraries(<libraries...>)
# The run-time library precompiles its own (no Qt there: its sources must not
# see Qt's keyword macros); the libraries on clx share one set with Qt's.
function(zx_precompile_libraries)
  target_precompile_headers(rtl PRIVATE ${ZX_STD_PRECOMPILED_HEADERS})
  zx_add_precompiled_headers(zx_library_headers LIBS Qt6::Widgets
    HEADERS ${ZX_STD_PRECOMPILED_HEADERS} ${ZX_QT_PRECOMPILED_HEADERS})
  foreach(library ${ARGN})
    target_precompile_headers(${library} REUSE_FROM zx_library_headers)
  endforeach()
endfunction()
