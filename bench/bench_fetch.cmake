# bench_fetch: WebFetch against a bare libcurl loop, both on a loopback cpp-httplib server.
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
add_executable(bench_fetch ${CMAKE_CURRENT_SOURCE_DIR}/bench_fetch.cpp)
brisca_warnings(bench_fetch)
target_link_libraries(bench_fetch PRIVATE brisca_core PkgConfig::HTTPLIB PkgConfig::CURL
                                          benchmark::benchmark)
