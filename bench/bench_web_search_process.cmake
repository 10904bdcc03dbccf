# bench_web_search_process: brisca-cli as a process against the web search emulator, next to a
# bare libcurl client process (the same program run with --bare).
if(TARGET brisca_test_support AND TARGET brisca-cli)
  add_executable(bench_web_search_process ${CMAKE_CURRENT_SOURCE_DIR}/bench_web_search_process.cpp)
  brisca_warnings(bench_web_search_process)
  target_link_libraries(bench_web_search_process PRIVATE brisca_test_support PkgConfig::CURL)
  target_compile_definitions(bench_web_search_process
                             PRIVATE BRISCA_CLI_PATH="$<TARGET_FILE:brisca-cli>")
  add_dependencies(bench_web_search_process brisca-cli)
endif()
