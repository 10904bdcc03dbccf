# The long soak: 1000 searches through the core, then 500 through the window (a program of
# the test suite's stress folder, run with the long counts by `bench_soak`).
if(TARGET brisca_test_support AND TARGET brisca_gui)
  add_executable(bench_soak_program ${PROJECT_SOURCE_DIR}/tests/stress/soak.cpp
                                    ${PROJECT_SOURCE_DIR}/tests/parallel/thread_count.cpp)
  brisca_warnings(bench_soak_program)
  target_include_directories(bench_soak_program PRIVATE ${PROJECT_SOURCE_DIR}/src
                                                        ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(bench_soak_program PRIVATE brisca_gui brisca_test_support)
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/bench_soak
       CONTENT "#!/bin/sh\nQT_QPA_PLATFORM=\${QT_QPA_PLATFORM:-offscreen} exec \"$<TARGET_FILE:bench_soak_program>\" --core 1000 --window 500 \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE)
endif()
