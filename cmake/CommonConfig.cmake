# One place for the compile settings every library and program of the project shares.
add_library(marbello_common INTERFACE)
target_compile_features(marbello_common INTERFACE cxx_std_20)
target_compile_definitions(marbello_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_USE_QSTRINGBUILDER
  QT_NO_KEYWORDS
  # The version number is set once, in the project() call of the top-level CMakeLists.txt.
  MARBELLO_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  MARBELLO_VERSION_MINOR=${PROJECT_VERSION_MINOR})
target_compile_options(marbello_common INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
target_include_directories(marbello_common INTERFACE ${PROJECT_SOURCE_DIR})

# Programs are placed in the shared program folder together with their manuals.
function(marbello_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MARBELLO_PROGRAM_DIR})
endfunction()

function(marbello_manual file)
  configure_file(${file} ${MARBELLO_PROGRAM_DIR}/ COPYONLY)
endfunction()

include(GoogleTest)

# Adds a GoogleTest executable whose cases CTest knows one by one, named "<program>.<Suite>.<Case>"
# (`ctest -R store_tests` runs a whole program, `ctest -R 'store_tests.GroupNames.'` one suite).
# Widget tests run on the offscreen platform with their own home, config and runtime folders
# (tests/support/testmain.cpp) so they never touch the developer's data. The cases are listed
# when the program is run by CTest, so building stays as fast as before.
function(marbello_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE marbello_common marbello_testmain GTest::gtest ${T_LIBS})
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8"
      TIMEOUT 600)
endfunction()

# The tests of one folder: its *_test.cpp files form <folder>_tests linked with the folder's
# library, its ui_*_test.cpp files form <folder>_ui_tests linked with <folder>_ui. Extra
# libraries for the logic tests follow LIBS.
function(marbello_folder_tests folder)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  file(GLOB logic_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(FILTER logic_tests EXCLUDE REGEX "/ui_[^/]*_test\\.cpp$")
  file(GLOB ui_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui_*_test.cpp)
  if(logic_tests AND TARGET ${folder})
    marbello_test(${folder}_tests SOURCES ${logic_tests} LIBS ${folder} ${F_LIBS})
  endif()
  if(ui_tests AND TARGET ${folder}_ui)
    marbello_test(${folder}_ui_tests SOURCES ${ui_tests} LIBS ${folder}_ui)
  endif()
endfunction()
