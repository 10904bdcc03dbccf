// The events a run tells its front end, as the recording front end sees them: their order for
// each built-in source against its emulator, after a stop, after a failure, for a source that
// is not configured, and for several sources at once on one front end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "providers/search_texts.h"
#include "support/loopback_site.h"
#include "support/one_at_a_time.h"
#include "support/recording_surface.h"
#include "support/share_search_emulator.h"
#include "support/sources_folder.h"
#include "support/torrent_a_emulator.h"
#include "support/torrent_b_emulator.h"
#include "support/web_search_emulator.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using testkit::RecordingSurface;
using testkit::SurfaceEvent;

// The four built-in sources, each against its emulator with two hits on one page.
struct Sites {
  Sites() {
    web.SetCountText("2");
    web.SetHits(testkit::WebSearchEmulator::NumberedHits(2));
    web.PointHostVariable();
    share.SetCountText("2");
    share.SetHits(testkit::ShareSearchEmulator::NumberedHits(2));
    share.PointHostVariables();
    torrentA.SetCountText("2");
    torrentA.SetHits(testkit::TorrentAEmulator::NumberedHits(2));
    torrentA.PointHostVariable();
    torrentB.SetCountText("2");
    torrentB.SetHits(testkit::TorrentBEmulator::NumberedHits(2));
    torrentB.PointHostVariable();
  }
  testkit::WebSearchEmulator web;
  testkit::ShareSearchEmulator share;
  testkit::TorrentAEmulator torrentA;
  testkit::TorrentBEmulator torrentB;
};

TEST(RunEvents, EachSourceTellsStartCountPagesWholeRowsAndEnd) {
  Sites sites;
  for (const char* id : {"web", "share", "bt1", "bt2"}) {
    SCOPED_TRACE(id);
    RecordingSurface surface;
    surface.SetKeyword(Gbk("测试"));
    surface.SetSite("pan.baidu.com");
    ASSERT_TRUE(surface.Run(id, testkit::OneAtATime()));
    const std::string row = std::string(" [") + id + "] ";
    EXPECT_THAT(
        testkit::Describe(surface.RunEvents()),
        ElementsAre("started " + std::string(id), "count 2, 1 pages", "page 1",
                    StartsWith("row 1" + row), StartsWith("row 2" + row), "ended 2 rows, OK"));
    // A row is whole when it is told: the list shows exactly what the event carried.
    for (const RunEvent& event : surface.RunEvents()) {
      if (const auto* ready = std::get_if<RowReady>(&event)) {
        const ResultRow shown = surface.Results().Row(ready->row.number - 1);
        EXPECT_TRUE(ready->row.titled);
        EXPECT_FALSE(ready->row.title.empty());
        EXPECT_FALSE(ready->row.address.empty());
        EXPECT_EQ(shown.title(), ready->row.title);
        EXPECT_EQ(shown.address(), ready->row.address);
      }
    }
  }
}

TEST(RunEvents, AStopEndsTheRunAfterThePageItWasSeenOn) {
  testkit::WebSearchEmulator web;
  web.SetCountText("25");
  web.SetHits(testkit::WebSearchEmulator::NumberedHits(25));
  web.PointHostVariable();
  RecordingSurface surface;
  surface.SetKeyword(Gbk("测试"));
  surface.SetSite("pan.baidu.com");
  surface.SetEventHook([&](const SurfaceEvent& event) {
    if (event.kind == SurfaceEvent::Kind::RowShown && event.row == 0) surface.RequestStop();
  });
  ASSERT_TRUE(surface.Run("web", testkit::OneAtATime()));
  const std::vector<std::string> events = testkit::Describe(surface.RunEvents());
  ASSERT_EQ(events.size(), 3u + 10u + 2u);
  EXPECT_THAT(std::vector(events.begin(), events.begin() + 3),
              ElementsAre("started web", "count 25, 3 pages", "page 1"));
  EXPECT_THAT(events[12], StartsWith("row 10 [web]"));
  // Page 2 came back, its stop test found the request: the run ends there and clears it.
  EXPECT_THAT(std::vector(events.end() - 2, events.end()),
              ElementsAre("page 2", "ended 10 rows, stopped, cut short, OK"));
  EXPECT_FALSE(surface.StopPending());
  const RunEnded ended = std::get<RunEnded>(surface.RunEvents().back());
  EXPECT_EQ(ended.summary, StoppedSummary("25", 10, 15));
}

TEST(RunEvents, AFailedRunEndsWithoutRowsAndWithItsVerdict) {
  int closedPort = 0;
  {
    testkit::LoopbackSite site(
        [](const testkit::SiteRequest&) { return testkit::SiteReply::NotFound(); });
    closedPort = site.Port();
  }
  testkit::SetEnvironment("BRISCA_TORRENT_A_HOST", "127.0.0.1:" + std::to_string(closedPort));
  RecordingSurface surface;
  surface.SetKeyword(Gbk("电影"));
  ASSERT_TRUE(surface.Run("bt1", testkit::OneAtATime()));
  EXPECT_THAT(testkit::Describe(surface.RunEvents()),
              ElementsAre("started bt1", "count 0, 0 pages", "ended 0 rows, NETWORK"));
  const RunEnded ended = std::get<RunEnded>(surface.RunEvents().back());
  EXPECT_EQ(ended.summary, FinishedSummary("0", 0, 0));
  ASSERT_TRUE(ended.outcome);
  EXPECT_FALSE(ended.outcome->trace.empty());  // an empty run carries its trace
  // The front end draws the failure message from the end.
  EXPECT_THAT(surface.Failures(), ElementsAre(FailureMessageText()));
}

TEST(RunEvents, ASourceWithoutASiteEndsAtOnce) {
  RecordingSurface surface;
  surface.SetKeyword(Gbk("测试"));
  surface.SetSite("pan.invalid");  // the web search names the chosen site
  ASSERT_TRUE(surface.Run("web"));
  EXPECT_THAT(testkit::Describe(surface.RunEvents()),
              ElementsAre("started web", "ended 0 rows, NOT_CONFIGURED"));
}

TEST(RunEvents, SeveralSourcesAtOnceEachTellTheirOwnEventsInOrder) {
  Sites sites;
  RecordingSurface surface;
  surface.SetKeyword(Gbk("测试"));
  surface.SetSite("pan.baidu.com");
  std::vector<std::thread> runs;
  for (const char* id : {"web", "share", "bt1", "bt2"}) {
    runs.emplace_back([&surface, id] { surface.Run(id, testkit::OneAtATime()); });
  }
  for (std::thread& run : runs) run.join();
  for (const char* id : {"web", "share", "bt1", "bt2"}) {
    SCOPED_TRACE(id);
    const std::string row = std::string(" [") + id + "] ";
    EXPECT_THAT(
        testkit::Describe(surface.RunEventsOf(id)),
        ElementsAre("started " + std::string(id), "count 2, 1 pages", "page 1",
                    StartsWith("row 1" + row), StartsWith("row 2" + row), "ended 2 rows, OK"));
  }
}

}  // namespace
}  // namespace brisca
