# Runs brisca-cli in-process against the four site emulators, so this needs the test support.
if(TARGET brisca_test_support)
  add_executable(bench_merged_run ${CMAKE_CURRENT_SOURCE_DIR}/bench_merged_run.cpp)
  brisca_warnings(bench_merged_run)
  target_link_libraries(bench_merged_run PRIVATE brisca_test_support brisca_cli_lib
                                                 benchmark::benchmark)
endif()
