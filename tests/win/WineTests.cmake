# Windows test programs run under Wine: GoogleTest built from Debian's sources, one private Wine
# prefix per test run (a fixture makes it in a temporary folder and removes it), and each test
# program on a private Xvfb of its own.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(GLIMTUCK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources (Debian package googletest)")
# Its own build defines GTest::gtest and GTest::gtest_main.
add_subdirectory(${GLIMTUCK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(GLIMTUCK_WINE_DIR ${CMAKE_CURRENT_LIST_DIR})
# Names the temporary folder of the current run; written by the set-up, read by wine-run.
set(GLIMTUCK_WINE_STATE ${CMAKE_BINARY_DIR}/wine-prefix.state)

add_test(NAME wine_prefix_setup COMMAND ${GLIMTUCK_WINE_DIR}/wine-prefix setup
                                        ${GLIMTUCK_WINE_STATE})
add_test(NAME wine_prefix_cleanup COMMAND ${GLIMTUCK_WINE_DIR}/wine-prefix cleanup
                                          ${GLIMTUCK_WINE_STATE})
set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP wine_prefix LABELS wine
                     TIMEOUT 120)
set_tests_properties(wine_prefix_cleanup PROPERTIES FIXTURES_CLEANUP wine_prefix LABELS wine
                     TIMEOUT 60)

# Programs that touch neither registry nor screen share a copy of the prefix and run side by
# side there, while the others take their turns on the first. The copy is made while no other
# program runs in the first.
set(GLIMTUCK_WINE_CONSOLE_STATE ${CMAKE_BINARY_DIR}/wine-console-prefix.state)
add_test(NAME wine_console_prefix_setup COMMAND ${GLIMTUCK_WINE_DIR}/wine-prefix copy
                                                ${GLIMTUCK_WINE_CONSOLE_STATE} ${GLIMTUCK_WINE_STATE})
add_test(NAME wine_console_prefix_cleanup COMMAND ${GLIMTUCK_WINE_DIR}/wine-prefix cleanup
                                                  ${GLIMTUCK_WINE_CONSOLE_STATE})
set_tests_properties(wine_console_prefix_setup PROPERTIES FIXTURES_SETUP wine_console_prefix
                     FIXTURES_REQUIRED wine_prefix RESOURCE_LOCK wine_prefix LABELS wine
                     TIMEOUT 120)
set_tests_properties(wine_console_prefix_cleanup PROPERTIES FIXTURES_CLEANUP wine_console_prefix
                     LABELS wine TIMEOUT 60)

# A test run under wine-run in the run's prefix. One at a time: each ends its own wineserver,
# whose desktop belongs to the test's display.
function(glimtuck_wine_test_properties name)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix RESOURCE_LOCK wine_prefix
                       LABELS wine TIMEOUT 120
                       ENVIRONMENT "GLIMTUCK_WINE_STATE=${GLIMTUCK_WINE_STATE};${ARGN}")
endfunction()

# A Windows test program (the emulator wine-run goes in front by itself).
function(glimtuck_add_wine_test name target)
  add_test(NAME ${name} COMMAND ${target} ${ARGN})
  glimtuck_wine_test_properties(${name})
endfunction()

# A Windows console program that touches neither registry nor screen: in the shared copy of the
# prefix, beside the others, without a display.
function(glimtuck_add_wine_console_test name target)
  add_test(NAME ${name} COMMAND ${target} ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_console_prefix LABELS wine
                       TIMEOUT 120
                       ENVIRONMENT "GLIMTUCK_WINE_STATE=${GLIMTUCK_WINE_CONSOLE_STATE};GLIMTUCK_WINE_CONSOLE=1")
endfunction()
