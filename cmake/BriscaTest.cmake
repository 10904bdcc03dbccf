include(GoogleTest)

# brisca_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [QT] [SINGLE_THREADED])
# One executable per group of tests, registered with CTest test by test. SINGLE_THREADED marks
# tests that start no thread (label `single_threaded`): ThreadSanitizer has nothing to see there,
# so its build of the test command leaves them out (`ctest -LE single_threaded`).
# Every test runs with XDG_CONFIG_HOME at a folder that does not exist, so that no test reads the
# user's own settings or source definitions; a test that needs them makes its own folder.
set(BRISCA_TEST_CONFIG_HOME "XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/tests/no-user-config")

function(brisca_add_test)
  cmake_parse_arguments(T "QT;SINGLE_THREADED" "NAME" "SOURCES;LIBS" ${ARGN})
  set(labels "")
  if(T_SINGLE_THREADED)
    set(labels single_threaded)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  brisca_warnings(${T_NAME})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT
                         "QT_QPA_PLATFORM=offscreen;${BRISCA_TEST_CONFIG_HOME}")
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "${BRISCA_TEST_CONFIG_HOME}" LABELS "${labels}")
  endif()
endfunction()
