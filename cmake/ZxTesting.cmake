find_package(GTest REQUIRED)
include(GoogleTest)

# Shared test main and helpers: the environment every test runs in (offscreen
# Qt, an output directory in the build tree) is set there, not per test.
add_library(zx_test_support STATIC ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp
                                   ${PROJECT_SOURCE_DIR}/tests/support/TestSupport.cpp)
target_include_directories(zx_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_definitions(zx_test_support PRIVATE ZX_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
target_link_libraries(zx_test_support PUBLIC GTest::gtest)

# Test code is compiled without optimization whatever the build type: it runs
# once per test and is read in a debugger, and optimizing it cost more than
# parsing it. The libraries under test keep the build type's flags.
set(ZX_TEST_OPTIONS -O0)

# The headers every test program parses, precompiled once for the programs
# that link Qt and once for those on the run-time library alone (whose tests
# must not see Qt's keyword macros). Unlike the libraries', they hold the
# platform's own headers that most test files include: parsing those took a
# fifth of a test file's compilation, and an edit of one recompiles nearly
# every test file anyway. A build without precompiled headers (through
# ccache) still shows a test file that forgot an include.
set(ZX_TEST_PRECOMPILED_HEADERS ${ZX_STD_PRECOMPILED_HEADERS} <filesystem> <fstream> <sstream>
                                <gtest/gtest.h> <rtl/Classes.h> <rtl/SysUtils.h>)
set(ZX_TEST_CLX_PRECOMPILED_HEADERS <rtl/Filer.h> <rtl/FormText.h> <clx/ActnList.h> <clx/ComCtrls.h>
                                    <clx/Dialogs.h> <clx/ExtCtrls.h> <clx/Forms.h> <clx/Menus.h>
                                    <clx/StdCtrls.h>)
zx_add_precompiled_headers(zx_test_headers_rtl EXECUTABLE LIBS rtl GTest::gtest
  OPTIONS ${ZX_TEST_OPTIONS} HEADERS ${ZX_TEST_PRECOMPILED_HEADERS})
zx_add_precompiled_headers(zx_test_headers_qt EXECUTABLE LIBS clx GTest::gtest
  OPTIONS ${ZX_TEST_OPTIONS}
  HEADERS ${ZX_TEST_PRECOMPILED_HEADERS} ${ZX_QT_PRECOMPILED_HEADERS} ${ZX_TEST_CLX_PRECOMPILED_HEADERS})

# zx_add_test_executable(<target> SOURCES <files...> LIBS <libraries...>)
# A test program whose CTest tests the caller adds itself.
function(zx_add_test_executable target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} zx_test_support)
  target_compile_options(${target} PRIVATE ${ZX_TEST_OPTIONS})
  if(ARG_LIBS STREQUAL "rtl")
    target_precompile_headers(${target} REUSE_FROM zx_test_headers_rtl)
  else()
    target_precompile_headers(${target} REUSE_FROM zx_test_headers_qt)
  endif()
endfunction()

# zx_add_test(<target> LABEL <layer> SOURCES <files...> LIBS <libraries...>)
# Every test case becomes a CTest test carrying the label of its layer; a
# test that hangs fails after two minutes instead of stalling the run.
function(zx_add_test target)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  zx_add_test_executable(${target} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 120)
endfunction()

# zx_add_test_folder(<name> LABEL <layer> LIBS <libraries...> [EXCLUDE <files...>]
#                    [DEFINITIONS <definitions...>] [INCLUDES <dirs...>] [DEPENDS <targets...>])
# Every test_*.cpp of the calling folder (a new file joins by itself) in one
# test program, <name>_tests, linked once instead of once per file. A file
# that adds a program-wide environment (testing::AddGlobalTestEnvironment:
# an Application made once for the program) goes into <name>_app_tests, so
# that the other files' tests still run without one. Each test case still
# runs in a process of its own. The definitions, include directories and
# dependencies apply to both programs.
function(zx_add_test_folder name)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS;EXCLUDE;DEFINITIONS;INCLUDES;DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  set(plain_sources)
  set(app_sources)
  foreach(source ${sources})
    # Which program a file joins depends on its text: an edit reconfigures.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(STRINGS ${source} environment REGEX "AddGlobalTestEnvironment" LIMIT_COUNT 1)
    if(environment)
      list(APPEND app_sources ${source})
    else()
      list(APPEND plain_sources ${source})
    endif()
  endforeach()
  set(targets)
  if(plain_sources)
    list(APPEND targets ${name}_tests)
    zx_add_test(${name}_tests LABEL ${ARG_LABEL} SOURCES ${plain_sources} LIBS ${ARG_LIBS})
  endif()
  if(app_sources)
    list(APPEND targets ${name}_app_tests)
    zx_add_test(${name}_app_tests LABEL ${ARG_LABEL} SOURCES ${app_sources} LIBS ${ARG_LIBS})
  endif()
  foreach(target ${targets})
    if(ARG_DEFINITIONS)
      target_compile_definitions(${target} PRIVATE ${ARG_DEFINITIONS})
    endif()
    if(ARG_INCLUDES)
      target_include_directories(${target} PRIVATE ${ARG_INCLUDES})
    endif()
    if(ARG_DEPENDS)
      add_dependencies(${target} ${ARG_DEPENDS})
    endif()
  endforeach()
endfunction()
