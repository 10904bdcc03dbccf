// Stop pressed at random moments while rows are resolved side by side, run after run in one
// process: every run shows rows 1 to k, each whole, in place and once, ends with the summary
// that fits, and leaves no thread of its own behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "http/connection_pool.h"
#include "http/fetch_worker.h"
#include "parallel/thread_count.h"
#include "providers/run_source.h"
#include "providers/search_texts.h"
#include "support/recording_surface.h"
#include "support/share_search_emulator.h"
#include "support/torrent_a_emulator.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using testkit::RecordingSurface;
using testkit::SiteRequest;

constexpr int kHits = 30;
constexpr int kRunsPerCase = 25;

// The run's threads are gone once its request threads have ended, the kept connections are
// closed (the emulators serve each open one on a thread) and at most `most` threads are left.
// (A finished request's thread waits 10 s for the next request before it exits, see
// http/request_threads.h: those kept for the next run are allowed for.)
bool ThreadsDownTo(int most) {
  CloseIdleConnections();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < deadline) {
    if (RunningFetchWorkers() == 0 && test::ProcessThreadCount() <= most) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

struct StressCase {
  std::string id;
  int parallel;
};

class ParallelStopStress : public ::testing::TestWithParam<StressCase> {};

TEST_P(ParallelStopStress, EveryRunShowsWholeRowsInOrderAndLeavesNothingRunning) {
  testkit::ShareSearchEmulator share;
  share.SetCountText(std::to_string(kHits));
  share.SetHits(testkit::ShareSearchEmulator::NumberedHits(kHits));
  share.PointHostVariables();
  testkit::TorrentAEmulator torrent;
  torrent.SetCountText(std::to_string(kHits));
  torrent.SetHits(testkit::TorrentAEmulator::NumberedHits(kHits));
  torrent.PointHostVariable();
  const bool isShare = GetParam().id == "share";
  testkit::LoopbackSite& site = isShare ? share.Site() : torrent.Site();
  const int requestsOfAWholeRun = isShare ? 1 + 3 + 2 * kHits : 1 + 3 + kHits;

  std::mt19937 random(20261230u + static_cast<unsigned>(GetParam().parallel));
  // The emulators' threads are all there once a first run has come and gone.
  RunOptions options;
  options.parallel = GetParam().parallel;
  RecordingSurface warmUp;
  warmUp.Run(GetParam().id, options);
  CloseIdleConnections();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const int idle = test::ProcessThreadCount();
  // One hook for every run; what it acts on is handed over through atomics, since a server
  // thread may still be leaving the hook of the run before.
  std::atomic<int> seen{0}, stopAt{0}, pauseUs{0};
  std::atomic<RecordingSurface*> target{nullptr};
  site.SetRequestHook([&](const SiteRequest&) {
    if (++seen != stopAt.load()) return;
    std::this_thread::sleep_for(std::chrono::microseconds(pauseUs.load()));
    if (RecordingSurface* surface = target.load()) surface->RequestStop();
  });
  for (int run = 0; run < kRunsPerCase; ++run) {
    RecordingSurface surface;
    surface.SetKeyword(Gbk("测试"));
    site.ClearRequests();
    // Stop at a random request of the run (some runs end before it), after a random pause.
    stopAt = std::uniform_int_distribution<int>(1, requestsOfAWholeRun + 2)(random);
    pauseUs = std::uniform_int_distribution<int>(0, 300)(random);
    seen = 0;
    target = &surface;
    surface.Run(GetParam().id, options);
    target = nullptr;

    const std::vector<ResultRow> rows = surface.Results().Snapshot();
    ASSERT_LE(rows.size(), static_cast<std::size_t>(kHits));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      ASSERT_EQ(rows[i].number(), n) << "run " << run;
      const std::string title = isShare ? "分享资料" + n + ".zip" : "电影第" + n + "部高清";
      ASSERT_EQ(Utf8(rows[i].title()), title) << "run " << run;
      const std::string address =
          isShare ? "/share/link?uk=10" + n + "&shareid=20" + n : "magnet:?xt=urn:btih:HASH" + n;
      const std::string& shown = rows[i].address();
      ASSERT_TRUE(shown.size() >= address.size() &&
                  shown.compare(shown.size() - address.size(), address.size(), address) == 0)
          << "run " << run << " row " << n << ": " << shown;
    }
    const int shown = static_cast<int>(rows.size());
    const std::string count = std::to_string(kHits);
    if (shown < kHits) {
      EXPECT_EQ(surface.LastStatus(), StoppedSummary(count, shown, kHits - shown)) << "run " << run;
    }
    EXPECT_FALSE(surface.StopPending());
    EXPECT_TRUE(surface.SearchEnabled());
    EXPECT_TRUE(ThreadsDownTo(idle + GetParam().parallel + 2))
        << "run " << run << ": " << test::ProcessThreadCount() << " threads, " << idle << " before";
  }
  site.SetRequestHook(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sources, ParallelStopStress,
                         ::testing::Values(StressCase{"share", 4}, StressCase{"bt1", 4},
                                           StressCase{"bt1", 16}, StressCase{"share", 2}),
                         [](const auto& info) {
                           return info.param.id + "_" + std::to_string(info.param.parallel);
                         });

}  // namespace
}  // namespace brisca
