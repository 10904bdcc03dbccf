// BT种子1 against the torrent index emulator A.
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "providers/run_source.h"
#include "providers/search_texts.h"
#include "support/one_at_a_time.h"
#include "support/recording_surface.h"
#include "support/torrent_a_emulator.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testkit::RecordingSurface;
using testkit::SiteReply;
using testkit::SiteRequest;
using testkit::TorrentAEmulator;
using testkit::TorrentAHit;

// These tests pin down the requests in the order of a plain loop (one at a time); the same
// runs side by side are compared with them in parallel_run_test.cpp.
void RunTorrentA(testkit::RecordingSurface& surface) {
  surface.Run("bt1", testkit::OneAtATime());
}

// 电影 in UTF-8 escapes.
const std::string kCountTarget = "/q/%E7%94%B5%E5%BD%B1/page/1";
// Result pages count from 1. The number is appended with "&page=" directly to the path, unlike the
// count page's "/page/1", so the two targets differ even for page 1.
std::string PageTarget(int i) {
  return "/q/%E7%94%B5%E5%BD%B1&page=" + std::to_string(i);
}

// GoogleTest builds a new fixture for each test, so counts, hits, hooks and recorded events set in
// one test do not reach the next.
class TorrentATest : public ::testing::Test {
 protected:
  void SetUp() override {
    site.PointHostVariable();
    // The keyword goes in as GBK while the expected targets hold UTF-8 escapes, so each target
    // comparison also checks that conversion.
    surface.SetKeyword(Gbk("电影"));
  }

  TorrentAEmulator site;
  RecordingSurface surface;
};

// `pages` is `maximum` divided by ten, rounded up: 25 gives 3 and 31 gives 4. `maximum` is the
// number read from `countText`, so "1,234" must come out as 1234.
struct CountCase {
  const char* countText;
  int pages;
  int maximum;
};

class TorrentACountTest : public TorrentATest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(TorrentACountTest, AsksForTheCountPageThenEveryResultPage) {
  site.SetCountText(GetParam().countText);
  RunTorrentA(surface);

  std::vector<std::string> expected{kCountTarget};
  // The site has no hits: the first result page comes back empty and ends the results,
  // whatever number of pages the count makes.
  const int asked = std::min(GetParam().pages, 1);
  // A count of "0" makes `asked` 0, so the count page is the only request; the other cases expect
  // page 1 as well.
  for (int i = 1; i <= asked; ++i) expected.push_back(PageTarget(i));
  EXPECT_THAT(site.Site().Targets(), ElementsAreArray(expected));
  // The progress range comes from the announced count, not from rows found, so it is 25 for "25"
  // although no row appears.
  EXPECT_EQ(surface.ProgressMaximum(), GetParam().maximum);
  // The status texts show the count as the site wrote it.
  EXPECT_EQ(surface.LastStatus(), FinishedSummary(GetParam().countText, 0, GetParam().maximum));
}

// 30 and 31 sit on either side of a page boundary: the first fills three pages exactly, the second
// needs a fourth for one entry.
INSTANTIATE_TEST_SUITE_P(Counts, TorrentACountTest,
                         ::testing::Values(CountCase{"0", 0, 0}, CountCase{"25", 3, 25},
                                           CountCase{"30", 3, 30}, CountCase{"31", 4, 31},
                                           // Thousands separators do not cut the count short.
                                           CountCase{"1,234", 124, 1234}));

TEST_F(TorrentATest, FollowsEveryEntryToItsMagnetLink) {
  site.SetCountText("25");
  site.SetHits(TorrentAEmulator::NumberedHits(25));
  RunTorrentA(surface);

  std::vector<std::string> expected{kCountTarget};
  for (int i = 1; i <= 3; ++i) {
    expected.push_back(PageTarget(i));
    // Entries of page i run from (i - 1) * 10 + 1 to i * 10, capped at 25, so page 3 covers 21 to
    // 25. Their detail pages are expected before the next result page, and the matcher compares
    // order too.
    for (int k = (i - 1) * 10 + 1; k <= std::min(25, i * 10); ++k) {
      expected.push_back("/d/" + std::to_string(k) + ".html");
    }
  }
  EXPECT_THAT(site.Site().Targets(), ElementsAreArray(expected));

  const std::vector<ResultRow> rows = surface.Results().Snapshot();
  // Stops the test here on a wrong size, since the loop below indexes `rows` up to 24.
  ASSERT_EQ(rows.size(), 25u);
  for (int k = 1; k <= 25; ++k) {
    const ResultRow& row = rows[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(row.number(), std::to_string(k));
    EXPECT_EQ(Utf8(row.title()), "电影第" + std::to_string(k) + "部高清");  // blanks deleted
    EXPECT_EQ(row.address(), "magnet:?xt=urn:btih:HASH" + std::to_string(k));
  }
  EXPECT_EQ(surface.LastStatus(), FinishedSummary("25", 25, 0));
}

TEST_F(TorrentATest, ShowsEveryStepInOrder) {
  site.SetCountText("1");
  site.SetHits({{"电影 一", "/d/a", "ABC"}});
  RunTorrentA(surface);

  const std::string row = Utf8(RowStatusText("1", 1));
  // The complete event sequence is compared, so an added, missing or moved surface call fails the
  // test. The row's status text comes twice, the second time with the filter count appended, and
  // the position is set again after the search is enabled.
  EXPECT_THAT(testkit::Describe(surface.Events()),
              ElementsAre("list cleared", "position 0", "disabled", "caption 搜索中.", "maximum 1",
                          "caption 搜索中..", "caption 搜索中...",
                          "row 0 1 | 电影一 | magnet:?xt=urn:btih:ABC", "position 1",
                          "status " + row, "status " + row + "　丨过滤了 0 个错误数据!",
                          "caption 搜索/回车", "enabled", "position 1"));
}

// The second hit has an empty hash. Its row stays in the list with the replacement text as its
// address and still counts as shown, hence 2 shown and 0 left in the summary.
TEST_F(TorrentATest, MagnetPrefixIsWrittenInLowerCaseAndAMissingOneIsReported) {
  site.SetCountText("2");
  site.SetHits({{"一", "/d/1", "ABC&dn=x"}, {"二", "/d/2", ""}});
  site.SetMagnetPrefix("MAGNET:?XT=URN:BTIH:");
  RunTorrentA(surface);
  ASSERT_EQ(surface.Results().RowCount(), 2);
  EXPECT_EQ(surface.Results().Cell(0, 2), "magnet:?xt=urn:btih:ABC&dn=x");
  EXPECT_EQ(Utf8(surface.Results().Cell(1, 2)), "地址已和谐");
  EXPECT_EQ(surface.LastStatus(), FinishedSummary("2", 2, 0));
}

TEST_F(TorrentATest, ADetailPageThatFailsIsReportedAsTakenDown) {
  site.SetCountText("1");
  site.SetHits(TorrentAEmulator::NumberedHits(1));
  // Only the detail page is replaced; `nullopt` leaves the other requests to the emulator, so the
  // row itself still comes from a normal result page.
  site.Site().SetOverride([](const SiteRequest& request) -> std::optional<SiteReply> {
    if (request.path == "/d/1.html") return SiteReply{500, "<textarea>", "text/html", {}};
    return std::nullopt;
  });
  RunTorrentA(surface);
  EXPECT_EQ(Utf8(surface.Results().Cell(0, 2)), "地址已和谐");
}

class TorrentAMarkerTest : public TorrentATest,
                           public ::testing::WithParamInterface<const char*> {};

// The site does hold 25 hits, so the empty result comes from the unreadable count alone: no result
// page is requested, and the summary says "0" rather than "25".
TEST_P(TorrentAMarkerTest, ACountPageWithoutAMarkerEndsTheRunEmpty) {
  site.SetCountText("25");
  site.SetHits(TorrentAEmulator::NumberedHits(25));
  site.OmitMarker(GetParam());
  RunTorrentA(surface);

  EXPECT_THAT(site.Site().Targets(), ElementsAre(kCountTarget));
  EXPECT_THAT(surface.Statuses(), ElementsAre(FinishedSummary("0", 0, 0)));
  EXPECT_THAT(surface.Failures(), ElementsAre(FailureMessageText()));
  EXPECT_TRUE(surface.SearchEnabled());
}

INSTANTIATE_TEST_SUITE_P(Markers, TorrentAMarkerTest,
                         ::testing::Values("找到约", "<b class=\"red\">"));

// The count page is intact here, so the run gets as far as page 1. The failure is reported once
// and no detail page is requested.
TEST_F(TorrentATest, AResultPageWithoutItsRegionGivesNoRows) {
  site.SetCountText("10");
  site.SetHits(TorrentAEmulator::NumberedHits(10));
  site.OmitMarker("本站不承担任");
  RunTorrentA(surface);
  EXPECT_THAT(site.Site().Targets(), ElementsAre(kCountTarget, PageTarget(1)));
  EXPECT_EQ(surface.Results().RowCount(), 0);
  EXPECT_THAT(surface.Failures(), ElementsAre(FailureMessageText()));
}

TEST_F(TorrentATest, StopWhileAResultPageIsFetchedEndsTheRunBeforeItIsRead) {
  site.SetCountText("25");
  site.SetHits(TorrentAEmulator::NumberedHits(25));
  // The hook requests the stop while page 2 is being served, after the ten rows of page 1 are
  // complete. That leaves 25 - 10 = 15 in the summary.
  site.Site().SetRequestHook([&](const SiteRequest& request) {
    if (request.target == PageTarget(2)) surface.RequestStop();
  });
  RunTorrentA(surface);
  EXPECT_EQ(site.Site().Targets().back(), PageTarget(2));  // no detail page of page 2
  EXPECT_EQ(surface.Results().RowCount(), 10);
  EXPECT_EQ(surface.LastStatus(), StoppedSummary("25", 10, 15));
  // The run has used up the stop request, so it does not linger after the run ends.
  EXPECT_FALSE(surface.StopPending());
}

// Unlike a stop during a result page, the item in progress is finished: row 3 gets its address,
// and entry 4 is never requested.
TEST_F(TorrentATest, StopWhileADetailPageIsFetchedCompletesThatRowOnly) {
  site.SetCountText("25");
  site.SetHits(TorrentAEmulator::NumberedHits(25));
  site.Site().SetRequestHook([&](const SiteRequest& request) {
    if (request.target == "/d/3.html") surface.RequestStop();
  });
  RunTorrentA(surface);
  EXPECT_THAT(site.Site().Targets(),
              ElementsAre(kCountTarget, PageTarget(1), "/d/1.html", "/d/2.html", "/d/3.html"));
  ASSERT_EQ(surface.Results().RowCount(), 3);
  EXPECT_EQ(surface.Results().Cell(2, 2), "magnet:?xt=urn:btih:HASH3");
  // The wording is spelled out instead of built with `StoppedSummary`, so a change to the text
  // itself shows up here. The numbers are 3 rows shown and 25 - 3 = 22 left.
  EXPECT_EQ(Utf8(surface.LastStatus()),
            "搜索到 25 个结果!　丨成功了 3个结果!　丨还有 22 个数据未显示噢!");
  EXPECT_FALSE(surface.StopPending());
  EXPECT_TRUE(surface.SearchEnabled());
}

}  // namespace
}  // namespace brisca
