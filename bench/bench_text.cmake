# Needs only the text layer, so it builds while other layers are in progress.
add_executable(bench_text ${CMAKE_CURRENT_SOURCE_DIR}/bench_text.cpp)
brisca_warnings(bench_text)
target_link_libraries(bench_text PRIVATE brisca_text benchmark::benchmark)
