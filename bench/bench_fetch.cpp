// 1000 sequential GETs of a 50 KB page from a loopback server: WebFetch (request thread,
// multi handle, header block, cookie store) against a bare libcurl loop that makes a fresh
// easy handle per request, as WebFetch does. Goal: WebFetch at most 1.2 times the bare loop.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>

#include "http/web_fetch.h"

namespace {

constexpr int kRequests = 1000;
constexpr size_t kPageSize = 50 * 1024;

struct Server {
  Server() {
    page.assign(kPageSize, 'x');
    server.Get("/page", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(page, "text/html");
    });
    port = server.bind_to_any_port("127.0.0.1");
    // The socket already listens: requests wait in its queue until the loop runs.
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  ~Server() {
    server.stop();
    thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/page"; }

  httplib::Server server;
  std::string page;
  int port = 0;
  std::thread thread;
};

Server& TheServer() {
  static Server server;
  return server;
}

double gBestFetchSeconds = std::numeric_limits<double>::max();
double gBestBareSeconds = std::numeric_limits<double>::max();

size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

template <typename Fn>
void RunBatch(benchmark::State& state, double& best, Fn fetchOnce) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    size_t bytes = 0;
    for (int i = 0; i < kRequests; ++i) bytes += fetchOnce();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (bytes != kRequests * kPageSize) state.SkipWithError("short page");
    best = std::min(best, took.count());
  }
  state.counters["requests"] = kRequests;
}

void BM_WebFetch1000(benchmark::State& state) {
  const std::string url = TheServer().Url();
  RunBatch(state, gBestFetchSeconds, [&] {
    std::string address = url;
    return brisca::WebFetch(address).size();
  });
}

void BM_BareCurl1000(benchmark::State& state) {
  const std::string url = TheServer().Url();
  RunBatch(state, gBestBareSeconds, [&] {
    std::string body;
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    return body.size();
  });
}

// Alternating, so that both see the same machine conditions.
BENCHMARK(BM_BareCurl1000)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WebFetch1000)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  TheServer();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gBestBareSeconds < std::numeric_limits<double>::max() &&
      gBestFetchSeconds < std::numeric_limits<double>::max()) {
    std::printf(
        "best of runs, %d GETs of %zu bytes: bare libcurl %.1f ms, WebFetch %.1f ms, "
        "ratio %.3f (goal <= 1.2)\n",
        kRequests, kPageSize, gBestBareSeconds * 1000, gBestFetchSeconds * 1000,
        gBestFetchSeconds / gBestBareSeconds);
  }
  return 0;
}
