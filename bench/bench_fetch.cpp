// 1000 sequential GETs of a 50 KB page from a loopback cpp-httplib server: WebFetch (request
// thread, pooled connection, header block, cookie store) against a bare libcurl loop that
// makes a fresh easy handle and connection per request. The two batches run in pairs, in turns,
// so that both see the same load on the machine. Goal: WebFetch at most 1.2 times the bare
// loop.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "http/connection_pool.h"
#include "http/web_fetch.h"

namespace {

constexpr int kRequests = 1000;
constexpr size_t kPageSize = 50 * 1024;

struct Server {
  Server() {
    page.assign(kPageSize, 'x');
    server.set_tcp_nodelay(true);  // as web servers do (no 40 ms wait on a kept connection)
    server.Get("/page", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(page, "text/html");
    });
    port = server.bind_to_any_port("127.0.0.1");
    // The socket already listens: requests wait in its queue until the loop runs.
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  ~Server() {
    brisca::CloseIdleConnections();  // or stop waits out their keep-alive time
    server.stop();
    thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/page"; }

  httplib::Server server;
  std::string page;
  int port = 0;
  std::thread thread;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

size_t BareGet(const std::string& url) {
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
}

size_t WebFetchGet(const std::string& url) {
  std::string address = url;
  return brisca::WebFetch(address).size();
}

// Seconds for one batch; false when a page came back short.
template <typename Get>
bool TimeBatch(Get get, const std::string& url, double& seconds) {
  const auto start = std::chrono::steady_clock::now();
  size_t bytes = 0;
  for (int i = 0; i < kRequests; ++i) bytes += get(url);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return bytes == kRequests * kPageSize;
}

std::vector<double> gRatios;
std::vector<double> gBare;
std::vector<double> gFetch;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_WebFetchAgainstBareCurl(benchmark::State& state) {
  static Server server;
  const std::string url = server.Url();
  int turn = 0;
  for (auto _ : state) {
    double bare = 0;
    double fetch = 0;
    bool ok = true;
    if (turn++ % 2 == 0) {
      ok = TimeBatch(BareGet, url, bare) && TimeBatch(WebFetchGet, url, fetch);
    } else {
      ok = TimeBatch(WebFetchGet, url, fetch) && TimeBatch(BareGet, url, bare);
    }
    if (!ok) state.SkipWithError("a page came back short");
    gBare.push_back(bare);
    gFetch.push_back(fetch);
    gRatios.push_back(fetch / bare);
    state.counters["bare_ms"] = bare * 1000;
    state.counters["webfetch_ms"] = fetch * 1000;
    state.counters["ratio"] = fetch / bare;
  }
}
BENCHMARK(BM_WebFetchAgainstBareCurl)
    ->Iterations(1)
    ->Repetitions(7)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!gRatios.empty()) {
    std::printf(
        "%d GETs of %zu bytes, %zu pairs: bare libcurl median %.1f ms, WebFetch median "
        "%.1f ms; median ratio %.3f, best %.3f, worst %.3f (goal <= 1.2)\n",
        kRequests, kPageSize, gRatios.size(), Median(gBare) * 1000, Median(gFetch) * 1000,
        Median(gRatios), *std::min_element(gRatios.begin(), gRatios.end()),
        *std::max_element(gRatios.begin(), gRatios.end()));
  }
  return 0;
}
