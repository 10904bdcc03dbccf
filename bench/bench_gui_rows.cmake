# The window's benchmark needs the window layer (and so Qt); plain main(), no Google Benchmark.
if(TARGET brisca_gui)
  add_executable(bench_gui_rows ${CMAKE_CURRENT_SOURCE_DIR}/bench_gui_rows.cpp)
  brisca_warnings(bench_gui_rows)
  target_link_libraries(bench_gui_rows PRIVATE brisca_gui)
endif()
