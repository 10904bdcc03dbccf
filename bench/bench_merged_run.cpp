// brisca-cli --source all against the four emulators, every answer held back 20 ms: the run's
// wall time next to the slowest single source's. Goal: within 1.1 of it, the sources running
// side by side and the merged printing adding almost nothing. The same with --check-links,
// every share link the share source makes checked against its cloud disk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "support/share_search_emulator.h"
#include "support/torrent_a_emulator.h"
#include "support/torrent_b_emulator.h"
#include "support/web_search_emulator.h"

namespace {

using namespace brisca;
using namespace brisca::testkit;

constexpr int kHits = 30;  // three result pages a source

struct FourSites {
  FourSites() {
    SetEnvironment("BRISCA_SOURCES_DIR", "/nonexistent/brisca-bench-sources");
    for (EmulatedSite* site : std::initializer_list<EmulatedSite*>{&web, &share, &bt1, &bt2}) {
      site->SetCountText(std::to_string(kHits));
    }
    web.SetHits(WebSearchEmulator::NumberedHits(kHits));
    share.SetHits(ShareSearchEmulator::NumberedHits(kHits));
    bt1.SetHits(TorrentAEmulator::NumberedHits(kHits));
    bt2.SetHits(TorrentBEmulator::NumberedHits(kHits));
    share.CloudDisk().SetOverride([](const SiteRequest& request) -> std::optional<SiteReply> {
      if (request.path != "/share/link") return std::nullopt;
      return SiteReply::Html("<html>资料.zip</html>");
    });
    for (LoopbackSite* site :
         {&web.Site(), &share.Site(), &share.CloudDisk(), &bt1.Site(), &bt2.Site()}) {
      site->SetDelay(std::chrono::milliseconds(20));
    }
    web.PointHostVariable();
    share.PointHostVariables();
    bt1.PointHostVariable();
    bt2.PointHostVariable();
  }
  WebSearchEmulator web;
  ShareSearchEmulator share;
  TorrentAEmulator bt1;
  TorrentBEmulator bt2;
};

// Wall time of one brisca-cli run in milliseconds; the rows it printed in `rows`.
double RunMs(std::vector<std::string> args, int& rows) {
  std::ostringstream out, err;
  std::atomic<int> stop{0};
  const cli::ConsoleStreams streams{out, err, false, 80};
  const auto start = std::chrono::steady_clock::now();
  cli::RunBriscaCli(args, streams, stop);
  const auto end = std::chrono::steady_clock::now();
  const std::string text = out.str();
  rows = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_AllSourcesNextToTheSlowest(benchmark::State& state) {
  const bool checks = state.range(0) != 0;
  FourSites sites;
  std::vector<std::string> extra;
  if (checks) extra.push_back("--check-links");
  double slowestMs = 0, allMs = 0;
  for (auto _ : state) {
    double slowest = 0;
    int rows = 0;
    for (const char* id : {"web", "share", "bt1", "bt2"}) {
      std::vector<std::string> args = {"--source", id};
      args.insert(args.end(), extra.begin(), extra.end());
      args.push_back("k");
      slowest = std::max(slowest, RunMs(args, rows));
      if (rows != kHits) state.SkipWithError("a source lost rows");
    }
    std::vector<std::string> args = {"--source", "all"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("k");
    allMs += RunMs(args, rows);
    slowestMs += slowest;
    if (rows < kHits) state.SkipWithError("the merged run lost rows");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["slowest_single_ms"] = slowestMs / n;
  state.counters["all_ms"] = allMs / n;
  state.counters["ratio"] = allMs / slowestMs;
}
BENCHMARK(BM_AllSourcesNextToTheSlowest)
    ->ArgName("check_links")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
