# Needs only the parallel layer.
add_executable(bench_parallel ${CMAKE_CURRENT_SOURCE_DIR}/bench_parallel.cpp)
brisca_warnings(bench_parallel)
target_link_libraries(bench_parallel PRIVATE brisca_parallel benchmark::benchmark)
