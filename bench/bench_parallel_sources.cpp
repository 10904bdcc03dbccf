// Runs one request at a time and side by side, against the site emulators with every answer
// held back 20 ms, in one run:
//   - the 100-page web search at the window's limit, next to a bare sequential client that
//     makes the same requests over one kept connection (goal: at most 1.02 times its time);
//   - torrent A and the share search, 10 pages of 10 rows, --parallel 1 against 4 (goal: at
//     least 3.5 times faster), with the time to the first row;
//   - the connections each site saw (goal: one per site one at a time, at most N side by side).
// Prints a table and exits 1 when a goal is missed.
//
//   build/normal/bench/bench_parallel_sources [DELAY_MS]
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "providers/run_source.h"
#include "support/recording_surface.h"
#include "support/share_search_emulator.h"
#include "support/torrent_a_emulator.h"
#include "support/web_search_emulator.h"
#include "text/gbk.h"

namespace {

using namespace brisca;
using namespace brisca::testkit;
using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 3;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Measured {
  double ms = 0;
  double firstRowMs = 0;  // the first row shown (a row is shown complete)
  int rows = 0;
};

Measured Median(std::vector<Measured> runs) {
  std::sort(runs.begin(), runs.end(),
            [](const Measured& a, const Measured& b) { return a.ms < b.ms; });
  return runs[runs.size() / 2];
}

// One search of source `id` at `parallel`, timed from the start to the summary.
Measured Search(std::string_view id, int parallel) {
  RecordingSurface surface;
  surface.SetKeyword(Gbk("测试"));
  surface.SetSite("pan.baidu.com");
  Measured measured;
  const Clock::time_point start = Clock::now();
  bool first = true;
  surface.SetEventHook([&](const SurfaceEvent& event) {
    if (first && event.kind == SurfaceEvent::Kind::RowShown) {
      measured.firstRowMs = MsSince(start);
      first = false;
    }
  });
  RunOptions options;
  options.parallel = parallel;
  surface.Run(id, options);
  measured.ms = MsSince(start);
  measured.rows = surface.Results().RowCount();
  return measured;
}

int Connections(const LoopbackSite& site) {
  std::set<int> ports;
  for (const SiteRequest& request : site.Requests()) ports.insert(request.clientPort);
  return static_cast<int>(ports.size());
}

// The requests of `targets`, one after another through one easy handle (one kept connection):
// the least a sequential client can spend on them.
double BareClient(const LoopbackSite& site, const std::vector<std::string>& targets) {
  CURL* curl = curl_easy_init();
  auto discard = +[](char*, size_t size, size_t count, void*) { return size * count; };
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
  const Clock::time_point start = Clock::now();
  for (const std::string& target : targets) {
    const std::string url = site.Origin() + target;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_perform(curl);
  }
  const double ms = MsSince(start);
  curl_easy_cleanup(curl);
  return ms;
}

bool failed = false;

void Goal(bool met, const char* what) {
  std::printf("  goal %-62s %s\n", what, met ? "met" : "MISSED");
  if (!met) failed = true;
}

void WebSearch(std::chrono::milliseconds delay) {
  constexpr int kPages = 100;
  WebSearchEmulator web;
  web.SetCountText(std::to_string(kPages * 10));
  web.SetHits(WebSearchEmulator::NumberedHits(kPages * 10));
  web.Site().SetDelay(delay);
  web.PointHostVariable();

  std::vector<Measured> program;
  std::vector<double> bare;
  int connections = 0;
  std::size_t requests = 0;
  for (int i = 0; i < kRepeats; ++i) {
    web.Site().ClearRequests();
    program.push_back(Search("web", RunOptions::kDefaultParallel));
    const std::vector<std::string> targets = web.Site().Targets();
    requests = targets.size();
    connections = Connections(web.Site());
    bare.push_back(BareClient(web.Site(), targets));
  }
  const Measured run = Median(program);
  std::sort(bare.begin(), bare.end());
  const double bareMs = bare[bare.size() / 2];
  std::printf("web search, %d pages, %zu requests, %lld ms an answer\n", kPages, requests,
              static_cast<long long>(delay.count()));
  std::printf("  program (--parallel 4) %8.1f ms   bare sequential client %8.1f ms   ratio %.3f\n",
              run.ms, bareMs, run.ms / bareMs);
  std::printf("  rows %d, connections %d, first row after %.1f ms\n", run.rows, connections,
              run.firstRowMs);
  Goal(run.rows == kPages * 10, "every row of the web search");
  Goal(run.ms <= 1.02 * bareMs, "web search at most 1.02 times the bare client");
  Goal(connections == 1, "web search: one connection (one request in flight)");
}

// A source with rows that need pages of their own, at 1 and at 4.
void RowSource(const char* label, std::string_view id, const std::vector<LoopbackSite*>& sites) {
  std::printf("%s, 10 pages of 10 rows\n", label);
  Measured at[2];
  int connections[2][2] = {};
  const int limits[2] = {1, RunOptions::kDefaultParallel};
  for (int k = 0; k < 2; ++k) {
    std::vector<Measured> runs;
    for (int i = 0; i < kRepeats; ++i) {
      for (LoopbackSite* site : sites) site->ClearRequests();
      runs.push_back(Search(id, limits[k]));
      for (std::size_t s = 0; s < sites.size() && s < 2; ++s)
        connections[k][s] = Connections(*sites[s]);
    }
    at[k] = Median(runs);
    std::printf("  --parallel %d  %8.1f ms   first row %6.1f ms   rows %d   connections", limits[k],
                at[k].ms, at[k].firstRowMs, at[k].rows);
    for (std::size_t s = 0; s < sites.size() && s < 2; ++s) std::printf(" %d", connections[k][s]);
    std::printf("\n");
  }
  const double speedup = at[0].ms / at[1].ms;
  std::printf("  speed-up %.2f\n", speedup);
  Goal(at[0].rows == 100 && at[1].rows == 100, "every row, at both limits");
  Goal(speedup >= 3.5, "at least 3.5 times faster than --parallel 1");
  bool sequentialOne = true, parallelAtMost = true;
  for (std::size_t s = 0; s < sites.size() && s < 2; ++s) {
    sequentialOne = sequentialOne && connections[0][s] == 1;
    parallelAtMost = parallelAtMost && connections[1][s] <= RunOptions::kDefaultParallel;
  }
  Goal(sequentialOne, "one connection per site at --parallel 1");
  Goal(parallelAtMost, "at most 4 connections per site at --parallel 4");
}

}  // namespace

int main(int argc, char** argv) {
  const auto delay = std::chrono::milliseconds(argc > 1 ? std::atoi(argv[1]) : 20);
  WebSearch(delay);

  TorrentAEmulator torrent;
  torrent.SetCountText("100");
  torrent.SetHits(TorrentAEmulator::NumberedHits(100));
  torrent.Site().SetDelay(delay);
  torrent.PointHostVariable();
  RowSource("torrent A (one detail page a row)", "bt1", {&torrent.Site()});

  ShareSearchEmulator share;
  share.SetCountText("100");
  share.SetHits(ShareSearchEmulator::NumberedHits(100));
  share.Site().SetDelay(delay);
  share.CloudDisk().SetDelay(delay);
  share.PointHostVariables();
  RowSource("share search (detail, download and share page a row)", "share",
            {&share.Site(), &share.CloudDisk()});
  return failed ? 1 : 0;
}
