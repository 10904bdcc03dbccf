# The window's benchmark needs the window layer (and so Qt); plain main(), no Google Benchmark.
if(TARGET brisca_gui)
  add_executable(bench_gui_rows ${CMAKE_CURRENT_SOURCE_DIR}/bench_gui_rows.cpp)
  brisca_warnings(bench_gui_rows)
  # tests/support/private_config_home.h: no remembered window settings of the user's.
  target_include_directories(bench_gui_rows PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(bench_gui_rows PRIVATE brisca_gui)
endif()
