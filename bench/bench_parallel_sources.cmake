# Runs the sources against their emulators, so this needs the test support; a plain program
# (one command, one table), not a Google Benchmark.
if(TARGET brisca_test_support)
  add_executable(bench_parallel_sources ${CMAKE_CURRENT_SOURCE_DIR}/bench_parallel_sources.cpp)
  brisca_warnings(bench_parallel_sources)
  target_link_libraries(bench_parallel_sources PRIVATE brisca_test_support brisca_core
                                                       PkgConfig::CURL)
endif()
