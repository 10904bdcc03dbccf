# The page builders of the site emulators make the pages, so this needs the test support.
if(TARGET brisca_test_support)
  add_executable(bench_providers_parse ${CMAKE_CURRENT_SOURCE_DIR}/bench_providers_parse.cpp)
  brisca_warnings(bench_providers_parse)
  target_link_libraries(bench_providers_parse PRIVATE brisca_test_support brisca_core
                                                      benchmark::benchmark)
endif()
