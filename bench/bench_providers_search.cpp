// A web search of 100 result pages from the emulator, every response held back 20 ms:
// the run's total time side by side with the sum of the emulator's delays. Goal: within 5 %
// of it, the program adding almost nothing to the network's own time. The same run without
// delays shows the program's own cost per request.
#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <chrono>

#include "providers/providers.h"
#include "support/recording_surface.h"
#include "support/web_search_emulator.h"
#include "text/gbk.h"

namespace {

using namespace brisca;
using namespace brisca::testkit;

constexpr int kPages = 100;

void BM_WebSearchHundredPages(benchmark::State& state) {
  const auto delay = std::chrono::milliseconds(state.range(0));
  WebSearchEmulator web;
  web.SetCountText(std::to_string(kPages * 10));
  web.SetHits(WebSearchEmulator::NumberedHits(kPages * 10));
  web.Site().SetDelay(delay);
  web.PointHostVariable();

  double totalMs = 0;
  double spentMs = 0;
  int requests = 0;
  for (auto _ : state) {
    RecordingSurface surface;
    surface.SetKeyword(Gbk("测试"));
    surface.SetSite("pan.baidu.com");
    web.Site().ClearRequests();
    const auto start = std::chrono::steady_clock::now();
    WebSearchProvider(surface);
    totalMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    requests = web.Site().RequestCount();
    spentMs += std::chrono::duration<double, std::milli>(web.Site().DelaySpent()).count();
    if (surface.Results().RowCount() != kPages * 10) state.SkipWithError("rows missing");
  }
  const double runMs = totalMs / static_cast<double>(state.iterations());
  // The delays as asked for, and as the emulator's sleeps really lasted.
  const double delaysMs = static_cast<double>(requests) * static_cast<double>(delay.count());
  const double sleptMs = spentMs / static_cast<double>(state.iterations());
  state.counters["requests"] = requests;
  state.counters["run_ms"] = runMs;
  state.counters["delays_ms"] = delaysMs;
  state.counters["slept_ms"] = sleptMs;
  state.counters["own_ms_per_request"] = (runMs - sleptMs) / requests;
  if (delaysMs > 0) {
    state.counters["over_delays_pct"] = (runMs / delaysMs - 1.0) * 100.0;
    state.counters["over_slept_pct"] = (runMs / sleptMs - 1.0) * 100.0;
  }
}
BENCHMARK(BM_WebSearchHundredPages)
    ->Arg(20)
    ->Arg(0)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same 101 requests through a bare libcurl easy handle and nothing else: what the loopback
// server and the wake-ups cost by themselves, for comparison with the run above.
void BM_BareCurlHundredPages(benchmark::State& state) {
  const auto delay = std::chrono::milliseconds(state.range(0));
  WebSearchEmulator web;
  web.SetCountText(std::to_string(kPages * 10));
  web.SetHits(WebSearchEmulator::NumberedHits(kPages * 10));
  web.Site().SetDelay(delay);
  auto discard = +[](char*, size_t size, size_t count, void*) { return size * count; };

  double totalMs = 0;
  double spentMs = 0;
  for (auto _ : state) {
    web.Site().ClearRequests();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i <= kPages; ++i) {
      CURL* curl = curl_easy_init();
      const std::string url =
          web.Site().Origin() + "/search?q=x&first=" + std::to_string(i * 10 + 1) + "&FORM=PQRE";
      curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
      curl_easy_perform(curl);
      curl_easy_cleanup(curl);
    }
    totalMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    spentMs += std::chrono::duration<double, std::milli>(web.Site().DelaySpent()).count();
  }
  const double runMs = totalMs / static_cast<double>(state.iterations());
  const double delaysMs = (kPages + 1) * static_cast<double>(delay.count());
  const double sleptMs = spentMs / static_cast<double>(state.iterations());
  state.counters["requests"] = kPages + 1;
  state.counters["run_ms"] = runMs;
  state.counters["delays_ms"] = delaysMs;
  state.counters["slept_ms"] = sleptMs;
  state.counters["own_ms_per_request"] = (runMs - sleptMs) / (kPages + 1);
  if (delaysMs > 0) {
    state.counters["over_delays_pct"] = (runMs / delaysMs - 1.0) * 100.0;
    state.counters["over_slept_pct"] = (runMs / sleptMs - 1.0) * 100.0;
  }
}
BENCHMARK(BM_BareCurlHundredPages)
    ->Arg(20)
    ->Arg(0)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
