# zorvex_library(NAME SOURCES... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...]): the static library of one source
# folder. Code includes by path from the source root ("core/IniFile.h"). A dependency is public only when
# one of the library's own headers includes it; scripts/check-layering keeps the folders one way.
function(zorvex_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# zorvex_test(NAME SOURCES... [LIBS ...]): a GoogleTest suite registered with CTest.
# Every suite runs under a QApplication on Qt's offscreen platform (tests/support/TestMain.cpp).
function(zorvex_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zorvex_test_main ${ARG_LIBS})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
