// A web search of 100 result pages from the emulator, every response held back 20 ms:
// the run's total time side by side with the sum of the emulator's delays. Goal: within 5 %
// of it, the program adding almost nothing to the network's own time. The same run without
// delays shows the program's own cost per request. The run's trace is measured side by side:
// the same runs with the trace recording and with one that drops every call, alternated so
// that both see the same machine (goal: within 1 %), once over loopback and once from memory,
// where nothing but the program's own work is timed.
#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "providers/run_source.h"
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
    surface.Run("web");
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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// One run of `run` with a recording trace and one with a silent trace per iteration; the
// medians of both and the recording one's extra cost in percent.
template <typename Run>
void TraceSideBySide(benchmark::State& state, const Run& run) {
  std::vector<double> on, off;
  std::uint64_t lines = 0;
  bool recordingFirst = true;
  for (auto _ : state) {
    // Which one goes first alternates, so that neither always meets the warmer caches.
    recordingFirst = !recordingFirst;
    for (const bool recording : {recordingFirst, !recordingFirst}) {
      RunTrace trace(recording);
      RunOptions options;
      options.trace = &trace;
      const auto start = std::chrono::steady_clock::now();
      if (run(options) != kPages * 10) state.SkipWithError("rows missing");
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      (recording ? on : off).push_back(ms);
      if (recording) lines = trace.LinesRecorded();
    }
  }
  // The fastest runs are the ones least disturbed by whatever else the machine does.
  const double onMs = Median(on);
  const double offMs = Median(off);
  const double onBest = *std::min_element(on.begin(), on.end());
  const double offBest = *std::min_element(off.begin(), off.end());
  state.counters["trace_on_ms"] = onMs;
  state.counters["trace_off_ms"] = offMs;
  state.counters["trace_cost_pct"] = (onMs / offMs - 1.0) * 100.0;
  state.counters["trace_cost_best_pct"] = (onBest / offBest - 1.0) * 100.0;
  state.counters["trace_lines"] = static_cast<double>(lines);
}

void BM_WebSearchTraceOnOff(benchmark::State& state) {
  WebSearchEmulator web;
  web.SetCountText(std::to_string(kPages * 10));
  web.SetHits(WebSearchEmulator::NumberedHits(kPages * 10));
  web.Site().SetDelay(std::chrono::milliseconds(state.range(0)));
  web.PointHostVariable();
  TraceSideBySide(state, [](const RunOptions& options) {
    RecordingSurface surface;
    surface.SetKeyword(Gbk("测试"));
    surface.SetSite("pan.baidu.com");
    surface.Run("web", options);
    return surface.Results().RowCount();
  });
}
BENCHMARK(BM_WebSearchTraceOnOff)
    ->Arg(20)
    ->Arg(0)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same hundred pages handed over from memory (as the network would hand them: GBK).
void BM_WebSearchTraceOnOffFromMemory(benchmark::State& state) {
  const std::vector<WebHit> hits = WebSearchEmulator::NumberedHits(kPages * 10);
  std::vector<std::string> pages;
  for (int page = 0; page <= kPages; ++page) {
    const int first = page == 0 ? 0 : (page - 1) * 10;
    pages.push_back(Gbk(WebSearchEmulator::Page(
        std::to_string(kPages * 10), {hits.begin() + first, hits.begin() + first + 10})));
  }
  TraceSideBySide(state, [&](const RunOptions& options) {
    RecordingSurface surface;
    surface.SetKeyword(Gbk("测试"));
    surface.SetSite("pan.baidu.com");
    int served = 0;
    surface.Run(
        DescriptionOfSource("web", [&](const FetchRequest&,
                                       const FetchControl&) { return BodyOnly(pages[served++]); }),
        options);
    return surface.Results().RowCount();
  });
}
BENCHMARK(BM_WebSearchTraceOnOffFromMemory)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
