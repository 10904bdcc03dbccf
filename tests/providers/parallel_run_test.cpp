// Runs side by side against the site emulators: the list, the captions, the status texts and
// the progress are those of a run one request at a time; no site sees more requests at once
// than its limit, or more connections; a site asking to slow down is heard; a stop shows
// only whole rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include "http/url_parts.h"
#include "providers/run_source.h"
#include "providers/search_texts.h"
#include "providers/source_interpreter.h"
#include "providers/source_registry.h"
#include "support/recording_surface.h"
#include "support/share_search_emulator.h"
#include "support/torrent_a_emulator.h"
#include "support/torrent_b_emulator.h"
#include "support/web_search_emulator.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using testkit::RecordingSurface;
using testkit::SiteReply;
using testkit::SiteRequest;

constexpr int kHits = 25;  // three result pages, the last one short

// The four emulators at once, each with kHits hits, every source's host pointed at its own.
struct Sites {
  Sites() {
    web.SetCountText(std::to_string(kHits));
    web.SetHits(testkit::WebSearchEmulator::NumberedHits(kHits));
    web.PointHostVariable();
    share.SetCountText(std::to_string(kHits));
    share.SetHits(testkit::ShareSearchEmulator::NumberedHits(kHits));
    share.PointHostVariables();
    torrentA.SetCountText(std::to_string(kHits));
    torrentA.SetHits(testkit::TorrentAEmulator::NumberedHits(kHits));
    torrentA.PointHostVariable();
    torrentB.SetCountText(std::to_string(kHits));
    torrentB.SetHits(testkit::TorrentBEmulator::NumberedHits(kHits));
    torrentB.PointHostVariable();
  }
  // The site of a source's result pages.
  testkit::LoopbackSite& SiteOf(const std::string& id) {
    if (id == "share") return share.Site();
    if (id == "bt1") return torrentA.Site();
    if (id == "bt2") return torrentB.Site();
    return web.Site();
  }
  void ClearRequests() {
    for (testkit::LoopbackSite* site :
         {&web.Site(), &share.Site(), &share.CloudDisk(), &torrentA.Site(), &torrentB.Site()})
      site->ClearRequests();
  }

  testkit::WebSearchEmulator web;
  testkit::ShareSearchEmulator share;
  testkit::TorrentAEmulator torrentA;
  testkit::TorrentBEmulator torrentB;
};

void PrepareSurface(RecordingSurface& surface) {
  surface.SetKeyword(Gbk("测试"));
  surface.SetSite("pan.baidu.com");
}

RunOptions Parallel(int parallel, RunTrace* trace = nullptr) {
  RunOptions options;
  options.parallel = parallel;
  options.trace = trace;
  return options;
}

// The largest number of requests in flight at once per site, as the transport saw them.
class CountingTransport {
 public:
  PageFetcher Fetcher() {
    return [this](const FetchRequest& request, const FetchControl& control) {
      const RequestAddress address = AddressOf(request.url);
      const std::string site = address.host + ":" + std::to_string(address.port);
      {
        std::lock_guard lock(mutex_);
        int& now = inFlight_[site];
        ++now;
        most_[site] = std::max(most_[site], now);
      }
      FetchResult result = Fetch(request, control);
      std::lock_guard lock(mutex_);
      --inFlight_[site];
      return result;
    };
  }
  int Most(const testkit::LoopbackSite& site) {
    std::lock_guard lock(mutex_);
    return most_["127.0.0.1:" + std::to_string(site.Port())];
  }

 private:
  std::mutex mutex_;
  std::map<std::string, int> inFlight_;
  std::map<std::string, int> most_;
};

SourceDescription Described(std::string_view id, PageFetcher fetch) {
  return DescribeSource(*Sources().Find(id), std::move(fetch));
}

class ParallelRunTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ParallelRunTest, ShowsWhatARunOneRequestAtATimeShows) {
  Sites sites;
  RecordingSurface one;
  PrepareSurface(one);
  ASSERT_TRUE(one.Run(GetParam(), Parallel(1)));
  std::vector<std::string> oneTargets = sites.SiteOf(GetParam()).Targets();
  ASSERT_EQ(one.Results().RowCount(), kHits);

  for (const int parallel : {2, 4, 16}) {
    sites.ClearRequests();
    RecordingSurface many;
    PrepareSurface(many);
    many.Run(GetParam(), Parallel(parallel));
    // Every event in the same order: rows appended complete, in the site's order and
    // numbering, with the same captions, status texts and progress.
    EXPECT_EQ(testkit::Describe(many.Events()), testkit::Describe(one.Events()))
        << "parallel " << parallel;
    std::vector<std::string> manyTargets = sites.SiteOf(GetParam()).Targets();
    if (GetParam() == "web" || GetParam() == "bt2") {
      // A list-page source keeps one request in flight: the order is the plain loop's.
      EXPECT_EQ(manyTargets, oneTargets) << "parallel " << parallel;
    } else {
      // The same requests, each made once, the count request first.
      ASSERT_FALSE(manyTargets.empty());
      EXPECT_EQ(manyTargets.front(), oneTargets.front());
      std::sort(manyTargets.begin(), manyTargets.end());
      std::vector<std::string> sorted = oneTargets;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(manyTargets, sorted) << "parallel " << parallel;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, ParallelRunTest, ::testing::Values("web", "share", "bt1", "bt2"));

TEST(ParallelRun, NoSiteSeesMoreRequestsOrConnectionsAtOnceThanTheLimit) {
  Sites sites;
  // Slow answers, so that the rows' requests truly overlap.
  sites.share.Site().SetDelay(std::chrono::milliseconds(5));
  sites.share.CloudDisk().SetDelay(std::chrono::milliseconds(5));
  for (const int parallel : {1, 2, 4}) {
    sites.ClearRequests();
    CountingTransport transport;
    RecordingSurface surface;
    PrepareSurface(surface);
    surface.Run(Described("share", transport.Fetcher()), Parallel(parallel));
    ASSERT_EQ(surface.Results().RowCount(), kHits);

    for (const testkit::LoopbackSite* site : {&sites.share.Site(), &sites.share.CloudDisk()}) {
      EXPECT_LE(transport.Most(*site), parallel) << "parallel " << parallel;
      std::set<int> ports;
      for (const SiteRequest& request : site->Requests()) ports.insert(request.clientPort);
      // One connection for each request in flight, reused from request to request.
      EXPECT_LE(static_cast<int>(ports.size()), parallel) << "parallel " << parallel;
    }
    if (parallel > 1) {
      EXPECT_GT(transport.Most(sites.share.Site()), 1);
    }
  }
}

TEST(ParallelRun, AnAnswerAskingToSlowDownHalvesTheSitesLimitForTheRestOfTheRun) {
  for (const int status : {429, 503}) {
    Sites sites;
    std::atomic<int> slowDowns{0};
    // Two detail pages answer "slow down": 4 to 2, then 2 to 1.
    sites.torrentA.Site().SetOverride([&](const SiteRequest& request) -> std::optional<SiteReply> {
      if (request.path != "/d/5.html" && request.path != "/d/6.html") return std::nullopt;
      ++slowDowns;
      return SiteReply{status, "busy", "text/html", {}};
    });
    CountingTransport transport;
    RunTrace trace;
    RecordingSurface surface;
    PrepareSurface(surface);
    surface.Run(Described("bt1", transport.Fetcher()), Parallel(4, &trace));

    ASSERT_EQ(slowDowns.load(), 2);
    const std::string site = sites.torrentA.HostPort();
    const std::string text = trace.Text();
    EXPECT_THAT(text, ::testing::HasSubstr("limit for " + site + " halved from 4 to 2 after " +
                                           std::to_string(status)));
    EXPECT_THAT(text, ::testing::HasSubstr("limit for " + site + " halved from 2 to 1 after " +
                                           std::to_string(status)));
    // The rows whose pages were refused say so; the run goes on to its end.
    ASSERT_EQ(surface.Results().RowCount(), kHits);
    EXPECT_EQ(Utf8(surface.Results().Cell(4, 2)), "地址已和谐");
    EXPECT_EQ(surface.Results().Cell(6, 2), "magnet:?xt=urn:btih:HASH7");
    EXPECT_EQ(surface.LastStatus(), FinishedSummary(std::to_string(kHits), kHits, 0));
  }
}

// A stop while rows are resolved side by side: the list holds rows 1 to k, each whole and
// in place, the summary is the stop summary, and the requests made after the stop are only
// those already on their way.
class ParallelStopTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ParallelStopTest, ShowsOnlyWholeRowsInOrder) {
  Sites sites;
  RecordingSurface surface;
  PrepareSurface(surface);
  const bool share = GetParam() == "share";
  testkit::LoopbackSite& site = sites.SiteOf(GetParam());
  site.SetDelay(std::chrono::milliseconds(2));
  std::atomic<int> requestsAtStop{-1};
  const std::string stopAt = share ? "/view-13.html" : "/d/13.html";
  site.SetRequestHook([&](const SiteRequest& request) {
    if (request.path == stopAt) {
      requestsAtStop = site.RequestCount();
      surface.RequestStop();
    }
  });
  surface.Run(GetParam(), Parallel(4));

  const std::vector<ResultRow> rows = surface.Results().Snapshot();
  ASSERT_GE(requestsAtStop.load(), 1);
  ASSERT_LT(rows.size(), static_cast<std::size_t>(kHits));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    EXPECT_EQ(rows[i].number(), n);
    const std::string address =
        share ? "/share/link?uk=10" + n + "&shareid=20" + n : "magnet:?xt=urn:btih:HASH" + n;
    EXPECT_THAT(rows[i].address(), ::testing::EndsWith(address)) << "row " << n;
  }
  const int shown = static_cast<int>(rows.size());
  EXPECT_EQ(surface.LastStatus(), StoppedSummary(std::to_string(kHits), shown, kHits - shown));
  EXPECT_FALSE(surface.StopPending());
  EXPECT_TRUE(surface.SearchEnabled());
  // At most the other requests in flight (three) arrive after the one that pressed Stop.
  EXPECT_LE(site.RequestCount(), requestsAtStop.load() + 3);
}

INSTANTIATE_TEST_SUITE_P(Sources, ParallelStopTest, ::testing::Values("share", "bt1"));

}  // namespace
}  // namespace brisca
