# Needs only the text layer, so it builds while other layers are in progress.
add_executable(bench_encodings ${CMAKE_CURRENT_SOURCE_DIR}/bench_encodings.cpp)
brisca_warnings(bench_encodings)
target_link_libraries(bench_encodings PRIVATE brisca_text benchmark::benchmark)
