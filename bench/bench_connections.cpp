// Sequential WebFetch GETs of a 5 KB page from a loopback cpp-httplib server, over plain HTTP
// and over TLS: with connections kept between requests (as the program runs) against a fresh
// connection for each request (the idle connection closed before every fetch, as before
// connections were kept). The batches run in turns so that both see the same load. The
// server counts the connections it accepted.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "http/connection_pool.h"
#include "http/tls_trust.h"
#include "http/web_fetch.h"

namespace {

constexpr int kRequests = 300;
constexpr size_t kPageSize = 5 * 1024;

class Server {
 public:
  explicit Server(bool tls) {
    if (tls) {
      server_ = std::make_unique<httplib::SSLServer>(BRISCA_TLS_DIR "/loopback_cert.pem",
                                                     BRISCA_TLS_DIR "/loopback_key.pem");
    } else {
      server_ = std::make_unique<httplib::Server>();
    }
    page_.assign(kPageSize, 'x');
    server_->set_keep_alive_max_count(1'000'000);
    // As web servers do: without it the body waits behind the head for the client's delayed
    // acknowledgement (40 ms) on every kept connection.
    server_->set_tcp_nodelay(true);
    server_->Get("/page", [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard lock(mutex_);
        ports_.insert(request.remote_port);
      }
      response.set_content(page_, "text/html");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    url_ = std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/page";
  }
  ~Server() {
    brisca::CloseIdleConnections();  // or stop waits out their keep-alive time
    server_->stop();
    thread_.join();
  }
  const std::string& Url() const { return url_; }
  // Client ports seen since the last call: the connections that carried requests.
  int TakeConnectionCount() {
    std::lock_guard lock(mutex_);
    const int count = static_cast<int>(ports_.size());
    ports_.clear();
    return count;
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::string page_;
  int port_ = 0;
  std::string url_;
  std::thread thread_;
  std::mutex mutex_;
  std::set<int> ports_;
};

struct Batch {
  double seconds = 0;
  int connections = 0;
  bool complete = false;
};

Batch RunBatch(Server& server, bool fresh) {
  brisca::CloseIdleConnections();
  server.TakeConnectionCount();
  const auto start = std::chrono::steady_clock::now();
  size_t bytes = 0;
  for (int i = 0; i < kRequests; ++i) {
    if (fresh) brisca::CloseIdleConnections();
    std::string url = server.Url();
    bytes += brisca::WebFetch(url).size();
  }
  Batch batch;
  batch.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  batch.connections = server.TakeConnectionCount();
  batch.complete = bytes == kRequests * kPageSize;
  return batch;
}

struct Figures {
  std::vector<double> kept, fresh;
  int keptConnections = 0, freshConnections = 0;
};
Figures gPlain, gTls;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void Measure(benchmark::State& state, bool tls, Figures& figures) {
  static Server plain(false);
  static Server secure(true);
  Server& server = tls ? secure : plain;
  int turn = 0;
  for (auto _ : state) {
    Batch kept, fresh;
    if (turn++ % 2 == 0) {
      kept = RunBatch(server, false);
      fresh = RunBatch(server, true);
    } else {
      fresh = RunBatch(server, true);
      kept = RunBatch(server, false);
    }
    if (!kept.complete || !fresh.complete) state.SkipWithError("a page came back short");
    figures.kept.push_back(kept.seconds);
    figures.fresh.push_back(fresh.seconds);
    figures.keptConnections = kept.connections;
    figures.freshConnections = fresh.connections;
    state.counters["kept_ms"] = kept.seconds * 1000;
    state.counters["fresh_ms"] = fresh.seconds * 1000;
    state.counters["kept_connections"] = kept.connections;
    state.counters["fresh_connections"] = fresh.connections;
  }
}

void BM_PlainHttp(benchmark::State& state) {
  Measure(state, false, gPlain);
}
void BM_Https(benchmark::State& state) {
  Measure(state, true, gTls);
}
BENCHMARK(BM_PlainHttp)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Https)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

void Print(const char* name, const Figures& figures) {
  if (figures.kept.empty()) return;
  const double kept = Median(figures.kept) * 1000;
  const double fresh = Median(figures.fresh) * 1000;
  std::printf(
      "%s, %d GETs of %zu bytes: kept connections median %.1f ms (%d connections), fresh "
      "connections median %.1f ms (%d connections); fresh / kept %.2f\n",
      name, kRequests, kPageSize, kept, figures.keptConnections, fresh, figures.freshConnections,
      fresh / kept);
}

}  // namespace

int main(int argc, char** argv) {
  brisca::SetCertificateAuthorityFile(BRISCA_TLS_DIR "/loopback_cert.pem");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Print("plain HTTP", gPlain);
  Print("HTTPS", gTls);
  return 0;
}
