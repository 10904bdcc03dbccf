# The matcher's benchmark needs only the regex and text layers.
add_executable(bench_regex ${CMAKE_CURRENT_SOURCE_DIR}/bench_regex.cpp)
brisca_warnings(bench_regex)
target_link_libraries(bench_regex PRIVATE brisca_regex brisca_text benchmark::benchmark)
