// BT种子2 against the torrent index emulator B.
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "providers/run_source.h"
#include "providers/search_texts.h"
#include "support/one_at_a_time.h"
#include "support/recording_surface.h"
#include "support/torrent_b_emulator.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testkit::RecordingSurface;
using testkit::SiteReply;
using testkit::SiteRequest;
using testkit::SurfaceEvent;
using testkit::TorrentBEmulator;
using testkit::TorrentBHit;

// These tests pin down the requests in the order of a plain loop (one at a time); the same
// runs side by side are compared with them in parallel_run_test.cpp.
void RunTorrentB(testkit::RecordingSurface& surface) {
  surface.Run("bt2", testkit::OneAtATime());
}

// 音乐 in UTF-8 escapes.
std::string PageTarget(int i) {
  return "/search?keyword=%E9%9F%B3%E4%B9%90&p=" + std::to_string(i);
}

class TorrentBTest : public ::testing::Test {
 protected:
  void SetUp() override {
    site.PointHostVariable();
    surface.SetKeyword(Gbk("音乐"));
  }

  TorrentBEmulator site;
  RecordingSurface surface;
};

struct CountCase {
  const char* countText;
  int pages;
  int maximum;
};

class TorrentBCountTest : public TorrentBTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(TorrentBCountTest, AsksForPageOneTwiceThenTheRest) {
  site.SetCountText(GetParam().countText);
  RunTorrentB(surface);

  std::vector<std::string> expected{PageTarget(1)};
  // The site has no hits: the first result page comes back empty and ends the results,
  // whatever number of pages the count makes.
  const int asked = std::min(GetParam().pages, 1);
  for (int i = 1; i <= asked; ++i) expected.push_back(PageTarget(i));
  EXPECT_THAT(site.Site().Targets(), ElementsAreArray(expected));
  EXPECT_EQ(surface.ProgressMaximum(), GetParam().maximum);
  // The status texts show the count as the site wrote it.
  EXPECT_EQ(surface.LastStatus(), FinishedSummary(GetParam().countText, 0, GetParam().maximum));
}

INSTANTIATE_TEST_SUITE_P(Counts, TorrentBCountTest,
                         ::testing::Values(CountCase{"0", 0, 0}, CountCase{"25", 3, 25},
                                           CountCase{"30", 3, 30}, CountCase{"31", 4, 31},
                                           // Thousands separators do not cut the count short.
                                           CountCase{"1,234", 124, 1234}));

TEST_F(TorrentBTest, TakesTitlesAndLinksFromTheResultPages) {
  site.SetCountText("25");
  site.SetHits(TorrentBEmulator::NumberedHits(25));
  RunTorrentB(surface);

  const std::vector<ResultRow> rows = surface.Results().Snapshot();
  ASSERT_EQ(rows.size(), 25u);
  for (int k = 1; k <= 25; ++k) {
    const ResultRow& row = rows[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(row.number(), std::to_string(k));
    EXPECT_EQ(Utf8(row.title()), "音乐专辑" + std::to_string(k));  // no tags, no blanks
    EXPECT_EQ(row.address(), "magnet:?xt=urn:btih:B" + std::to_string(k));
  }
  EXPECT_EQ(site.Site().RequestCount(), 4);  // no detail pages
  EXPECT_EQ(surface.LastStatus(), FinishedSummary("25", 25, 0));
}

TEST_F(TorrentBTest, ShowsEveryStepInOrder) {
  site.SetCountText("1");
  site.SetHits({{"专辑\r\n 合集", "magnet:?xt=urn:btih:C"}});
  RunTorrentB(surface);

  const std::string row = Utf8(RowStatusText("1", 1));
  EXPECT_THAT(testkit::Describe(surface.Events()),
              ElementsAre("list cleared", "position 0", "disabled", "caption 搜索中.", "maximum 1",
                          "caption 搜索中..", "caption 搜索中...",
                          "row 0 1 | 专辑合集 | magnet:?xt=urn:btih:C", "position 1",
                          "status " + row, "status " + row + "　丨过滤了 0 个错误数据!",
                          "caption 搜索/回车", "enabled", "position 1"));
}

TEST_F(TorrentBTest, TitlesAndLinksArePairedByTheirOrderOnThePage) {
  site.SetCountText("3");
  site.Site().SetOverride([](const SiteRequest& request) -> std::optional<SiteReply> {
    if (request.index == 0) return std::nullopt;  // the count page
    // The second entry's image link is missing: the third link moves up to its row.
    return SiteReply::Html(
        "<h5 class=\"h\">一</h5><span><span>x</span></span><a href=\"L1\"><img src=\"i\"></a>\n"
        "<h5 class=\"h\">二</h5><span>x</span>\n"
        "<h5 class=\"h\">三</h5><span><span>x</span></span><a href=\"L3\"><img src=\"i\"></a>\n");
  });
  RunTorrentB(surface);
  const std::vector<ResultRow> rows = surface.Results().Snapshot();
  ASSERT_EQ(rows.size(), 3u);
  // A link taken as it stands is read from the result page (/search?...): relative to it.
  EXPECT_EQ(rows[0].address(), site.Site().Origin() + "/L1");
  EXPECT_EQ(rows[1].address(), site.Site().Origin() + "/L3");
  EXPECT_EQ(rows[2].address(), "");
  EXPECT_EQ(Utf8(rows[2].title()), "三");
}

TEST_F(TorrentBTest, ALinkReadByItsPatternIsTheAddressTheHtmlMeans) {
  // The href holds the HTML of "&": the address (opened, copied, exported) holds "&" itself.
  site.SetCountText("1");
  site.SetHits({{"专辑", "magnet:?xt=urn:btih:C&amp;dn=%E4%B8%93&amp;tr=udp://t.example:80"}});
  RunTorrentB(surface);
  const std::vector<ResultRow> rows = surface.Results().Snapshot();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].address(), "magnet:?xt=urn:btih:C&dn=%E4%B8%93&tr=udp://t.example:80");
}

class TorrentBMarkerTest : public TorrentBTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(TorrentBMarkerTest, ACountPageWithoutAMarkerEndsTheRunEmpty) {
  site.SetCountText("25");
  site.SetHits(TorrentBEmulator::NumberedHits(25));
  site.OmitMarker(GetParam());
  RunTorrentB(surface);

  EXPECT_THAT(site.Site().Targets(), ElementsAre(PageTarget(1)));
  EXPECT_THAT(surface.Statuses(), ElementsAre(FinishedSummary("0", 0, 0)));
  EXPECT_THAT(surface.Failures(), ElementsAre(FailureMessageText()));
  EXPECT_TRUE(surface.SearchEnabled());
}

INSTANTIATE_TEST_SUITE_P(Markers, TorrentBMarkerTest, ::testing::Values("共找到", "条结果"));

TEST_F(TorrentBTest, StopWhileAResultPageIsFetchedEndsTheRunBeforeItIsRead) {
  site.SetCountText("25");
  site.SetHits(TorrentBEmulator::NumberedHits(25));
  site.Site().SetRequestHook([&](const SiteRequest& request) {
    if (request.target == PageTarget(2)) surface.RequestStop();
  });
  RunTorrentB(surface);
  EXPECT_THAT(site.Site().Targets(), ElementsAre(PageTarget(1), PageTarget(1), PageTarget(2)));
  EXPECT_EQ(surface.Results().RowCount(), 10);
  EXPECT_EQ(surface.LastStatus(), StoppedSummary("25", 10, 15));
  EXPECT_FALSE(surface.StopPending());
}

TEST_F(TorrentBTest, StopDuringARowEndsTheRunAfterThatRow) {
  site.SetCountText("25");
  site.SetHits(TorrentBEmulator::NumberedHits(25));
  surface.SetEventHook([&](const SurfaceEvent& event) {
    if (event.kind == SurfaceEvent::Kind::RowShown && event.row == 2) surface.RequestStop();
  });
  RunTorrentB(surface);
  EXPECT_THAT(site.Site().Targets(), ElementsAre(PageTarget(1), PageTarget(1)));
  ASSERT_EQ(surface.Results().RowCount(), 3);
  EXPECT_EQ(surface.Results().Cell(2, 2), "magnet:?xt=urn:btih:B3");
  EXPECT_EQ(Utf8(surface.LastStatus()),
            "搜索到 25 个结果!　丨成功了 3个结果!　丨还有 22 个数据未显示噢!");
  EXPECT_FALSE(surface.StopPending());
}

}  // namespace
}  // namespace brisca
