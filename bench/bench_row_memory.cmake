# Starts the web-search emulator and runs the brisca-cli binary against it, so it needs the
# test support and the program.
if(TARGET brisca_test_support AND TARGET brisca-cli)
  add_executable(bench_row_memory ${CMAKE_CURRENT_SOURCE_DIR}/bench_row_memory.cpp)
  brisca_warnings(bench_row_memory)
  target_link_libraries(bench_row_memory PRIVATE brisca_test_support brisca_core)
  target_compile_definitions(bench_row_memory PRIVATE
                             BRISCA_CLI_BINARY="$<TARGET_FILE:brisca-cli>")
  add_dependencies(bench_row_memory brisca-cli)
endif()
