# bench_connections: sequential WebFetch with kept against fresh connections, HTTP and HTTPS,
# on loopback cpp-httplib servers with the tests' own certificate.
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
add_executable(bench_connections ${CMAKE_CURRENT_SOURCE_DIR}/bench_connections.cpp)
brisca_warnings(bench_connections)
target_include_directories(bench_connections PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(bench_connections PRIVATE
  BRISCA_TLS_DIR="${PROJECT_SOURCE_DIR}/tests/http/tls")
target_link_libraries(bench_connections PRIVATE brisca_core PkgConfig::HTTPLIB
                                                benchmark::benchmark)
