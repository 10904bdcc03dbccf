# The result table's filter through the model and a view; needs the window layer (and so Qt).
if(TARGET brisca_gui)
  add_executable(bench_result_filter ${CMAKE_CURRENT_SOURCE_DIR}/bench_result_filter.cpp)
  brisca_warnings(bench_result_filter)
  target_link_libraries(bench_result_filter PRIVATE brisca_gui)
endif()
