# The page builders of the web emulator make the pages, so this needs the test support.
if(TARGET brisca_test_support)
  add_executable(bench_parsed_pages ${CMAKE_CURRENT_SOURCE_DIR}/bench_parsed_pages.cpp)
  brisca_warnings(bench_parsed_pages)
  target_link_libraries(bench_parsed_pages PRIVATE brisca_test_support brisca_core
                                                   benchmark::benchmark)
endif()
