# Runs the web-search source against its emulator, so this needs the test support.
if(TARGET brisca_test_support)
  add_executable(bench_providers_search ${CMAKE_CURRENT_SOURCE_DIR}/bench_providers_search.cpp)
  brisca_warnings(bench_providers_search)
  target_link_libraries(bench_providers_search PRIVATE brisca_test_support brisca_core
                                                       PkgConfig::CURL benchmark::benchmark)
endif()
