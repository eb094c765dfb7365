# How a folder adds its libraries and tests. Every folder builds its own
# library with lexi_library; tests come in through lexi_test and
# lexi_gui_test. Libraries and tests marked GUI need Qt and are left out of
# the fuzzing build, which builds only the plain code and the fuzz targets.

# Compile options of our own code: all warnings, errors where we build
# (LEXITO_WERROR). Third-party headers come in as system headers.
add_library(lexi_warnings INTERFACE)
target_compile_options(lexi_warnings INTERFACE -Wall -Wextra -Wshadow $<$<BOOL:${LEXITO_WERROR}>:-Werror>)

# lexi_library(<name> [GUI] SOURCES <files...> [PUBLIC <libs...>] [PRIVATE <libs...>])
#   A static library of the folder's sources. Its users include its headers
#   by their path from the repository's root ("store/dbank.h").
function(lexi_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GUI" "" "SOURCES;PUBLIC;PRIVATE")
  if(arg_GUI AND LEXITO_FUZZ)
    return()
  endif()
  add_library(${name} STATIC ${arg_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE} lexi_warnings)
endfunction()

# lexi_test(<name> SOURCES <files...> LIBS <libs...>)
#   A GoogleTest program of plain tests, each test found by ctest.
function(lexi_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBS")
  if(LEXITO_FUZZ)
    return()
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} lexi_test_common GTest::gtest GTest::gtest_main lexi_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# lexi_gui_test(<name> [LAYER] SOURCES <files...> LIBS <libs...> [PROPERTIES <ctest properties...>])
#   A GoogleTest program that drives windows through the test driver on Qt's
#   offscreen platform. The program's resources and its help library are
#   bound, as in the program; LAYER tests of the platform layer bring their
#   own and see none of the program's. PROPERTIES go to each of its tests.
function(lexi_gui_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "LAYER" "" "SOURCES;LIBS;PROPERTIES")
  if(LEXITO_FUZZ)
    return()
  endif()
  add_executable(${name} ${arg_SOURCES})
  if(arg_LAYER)
    target_link_libraries(${name} PRIVATE lexi_pm_test_main)
  else()
    target_link_libraries(${name} PRIVATE lexi_test_program_main)
    add_dependencies(${name} lexi_help_library)
  endif()
  target_link_libraries(${name} PRIVATE ${arg_LIBS} lexi_test_common lexi_pm_test Qt6::Widgets lexi_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen ${arg_PROPERTIES})
endfunction()
