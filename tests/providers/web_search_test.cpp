// 搜索引擎1 against the web search emulator.
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "providers/run_source.h"
#include "providers/search_texts.h"
#include "support/recording_surface.h"
#include "support/web_search_emulator.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testkit::RecordingSurface;
using testkit::SiteRequest;
using testkit::SurfaceEvent;
using testkit::WebHit;
using testkit::WebSearchEmulator;

// The query for 测试 on pan.baidu.com, up to the number after "first=".
constexpr std::string_view kQuery =
    "/search?q=site%3Apan.baidu.com+%E6%B5%8B%E8%AF%95&go=%E6%8F%90%E4%BA%A4&qs=n&form=QBRE"
    "&pq=site%3Apan.baidu.com+%E6%B5%8B%E8%AF%95&sc=1-21&sp=-1&first=";

// Differs from PageTarget(1) only in lacking the "&FORM=PQRE" tail, so a request hook that
// compares with PageTarget(1) does not fire on the count request.
std::string CountTarget() {
  return std::string(kQuery) + "1";
}
// first is the number of the page's first hit, not of the page: 1, 11 and 21 ask for pages 1, 2
// and 3.
std::string PageTarget(int first) {
  return std::string(kQuery) + std::to_string(first) + "&FORM=PQRE";
}

// SetUp gives each test the keyword and site that kQuery spells out; changing either here breaks
// the expected targets. The surface takes and returns GBK, hence Gbk() on the way in and Utf8()
// before comparing with Chinese literals.
class WebSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    web.PointHostVariable();
    surface.SetKeyword(Gbk("测试"));
    surface.SetSite("pan.baidu.com");
  }

  WebSearchEmulator web;
  RecordingSurface surface;
};

// pages is the count divided by ten, rounded up: 30 makes 3 pages and 31 makes 4. maximum is the
// count as a number, while shown is the same count as text.
struct CountCase {
  const char* countText;
  int pages;
  const char* shown;  // the count in the status texts
  int maximum;
};

class WebSearchCountTest : public WebSearchTest, public ::testing::WithParamInterface<CountCase> {};

// No hits are set, so every case lists zero rows and the summary's last number equals the whole
// count, e.g. 25 counted, 0 listed, 25 left over.
TEST_P(WebSearchCountTest, AsksForTenHitsAPageFromTheFirst) {
  web.SetCountText(GetParam().countText);
  RunOptions options;
  options.parallel = 1;  // the order of a plain loop: nothing asked for ahead
  surface.Run("web", options);

  std::vector<std::string> expected{CountTarget()};
  // The site has no hits: the first result page comes back empty and ends the results,
  // whatever number of pages the count makes.
  const int asked = std::min(GetParam().pages, 1);
  // A count of "0" gives asked = 0 and the count request stays alone; the other cases add
  // PageTarget(1) and nothing after it.
  for (int i = 1; i <= asked; ++i) expected.push_back(PageTarget((i - 1) * 10 + 1));
  EXPECT_THAT(web.Site().Targets(), ElementsAreArray(expected));
  EXPECT_EQ(surface.ProgressMaximum(), GetParam().maximum);
  EXPECT_EQ(surface.LastStatus(), FinishedSummary(GetParam().shown, 0, GetParam().maximum));
}

INSTANTIATE_TEST_SUITE_P(Counts, WebSearchCountTest,
                         ::testing::Values(CountCase{"0", 0, "0", 0}, CountCase{"25", 3, "25", 25},
                                           CountCase{"30", 3, "30", 30},
                                           CountCase{"31", 4, "31", 31},
                                           // The count loses its commas, also in the texts.
                                           CountCase{"1,234", 124, "1234", 1234}));

// 25 hits take three pages, so the row numbers must run on across page borders, and the last page
// is a short one of five.
TEST_F(WebSearchTest, ListsCleanedTitlesAndDecodedAddresses) {
  web.SetCountText("25");
  web.SetHits(WebSearchEmulator::NumberedHits(25));
  surface.Run("web");

  const std::vector<ResultRow> rows = surface.Results().Snapshot();
  ASSERT_EQ(rows.size(), 25u);
  for (int k = 1; k <= 25; ++k) {
    const ResultRow& row = rows[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(row.number(), std::to_string(k));
    // "百度云网盘-分享无限制_<strong>测试</strong>资料k.rar" without its tags and site text.
    EXPECT_EQ(Utf8(row.title()), "测试资料" + std::to_string(k) + ".rar");
    // The percent-encoded bytes in the link are UTF-8, yet the row holds the decoded address in
    // GBK, so it is converted back before comparing.
    EXPECT_EQ(Utf8(row.address()), "http://pan.baidu.com/s/测试" + std::to_string(k));
  }
  EXPECT_EQ(surface.LastStatus(), FinishedSummary("25", 25, 0));
  EXPECT_TRUE(surface.Failures().empty());
}

// The whole event list is compared, so an added, lost or swapped surface call fails here. The
// title's ASCII colon comes out as the full-width one, and the row's status is shown twice, the
// second time with the closing text appended.
TEST_F(WebSearchTest, ShowsEveryStepInOrder) {
  web.SetCountText("1");
  web.SetHits({{"<strong>测试</strong> 文件:一", "http://pan.baidu.com/s/%E4%BD%A0"}});
  surface.Run("web");

  const std::string row = Utf8(RowStatusText("1", 1));
  EXPECT_THAT(testkit::Describe(surface.Events()),
              ElementsAre("list cleared", "position 0", "disabled", "caption 搜索中", "maximum 1",
                          "caption 搜索中.", "row 0 1 | 测试 文件：一 | http://pan.baidu.com/s/你",
                          "caption 搜索中..", "status " + row, "position 1", "caption 搜索中...",
                          "status " + row + "　丨过滤了 0 个错误数据!", "caption 搜索/回车",
                          "enabled", "position 1"));
}

// The first hit does have a link, but without a title its address is dropped as well. The second
// row must still get its own link, not the one left over from the first.
TEST_F(WebSearchTest, AHitWithoutTitleKeepsOnlyItsNumber) {
  web.SetCountText("2");
  web.SetHits({{"", "http://a/1"}, {"二", "http://a/2"}});
  surface.Run("web");
  const std::vector<ResultRow> rows = surface.Results().Snapshot();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].cells, (std::array<std::string, 3>{"1", "", ""}));
  EXPECT_EQ(Utf8(rows[1].title()), "二");
  EXPECT_EQ(rows[1].address(), "http://a/2");
}

class WebSearchMarkerTest : public WebSearchTest,
                            public ::testing::WithParamInterface<const char*> {};

// The emulator does hold 25 hits, so the empty run comes from the unread count alone: no result
// page is asked for after the count request.
TEST_P(WebSearchMarkerTest, ACountPageWithoutAMarkerEndsTheRunEmpty) {
  web.SetCountText("25");
  web.SetHits(WebSearchEmulator::NumberedHits(25));
  web.OmitMarker(GetParam());
  surface.Run("web");

  EXPECT_THAT(web.Site().Targets(), ElementsAre(CountTarget()));
  EXPECT_THAT(surface.Statuses(),
              ElementsAre(Gbk("搜索到 0 个结果!　丨成功了 0个结果!　丨过滤了 0 个错误数据!")));
  EXPECT_THAT(surface.Failures(), ElementsAre(FailureMessageText()));
  // A failed run must still leave the surface ready for the next search.
  EXPECT_TRUE(surface.SearchEnabled());
  EXPECT_EQ(surface.LastCaption(), IdleCaption());
}

// Without "仅中文" or " 条结果" the count is still read, by today's layout (below); without
// the sb_count span's class neither layout finds it.
INSTANTIATE_TEST_SUITE_P(Markers, WebSearchMarkerTest, ::testing::Values("sb_count\">"));

class WebSearchFirstLayoutMarkerTest : public WebSearchTest,
                                       public ::testing::WithParamInterface<const char*> {};

// The row count alone would not tell which layout did the work, so the trace line is checked too.
TEST_P(WebSearchFirstLayoutMarkerTest, ACountWithoutTheFirstLayoutsMarkerIsReadByTodaysLayout) {
  web.SetCountText("25");
  web.SetHits(WebSearchEmulator::NumberedHits(25));
  web.OmitMarker(GetParam());
  RunTrace trace;
  RunOptions options;
  options.trace = &trace;
  ASSERT_TRUE(surface.Run("web", options));

  EXPECT_EQ(surface.Results().RowCount(), 25);
  EXPECT_NE(trace.Text().find("count page: layout 2 \"b_algo\" read the count"), std::string::npos)
      << trace.Text();
}

INSTANTIATE_TEST_SUITE_P(Markers, WebSearchFirstLayoutMarkerTest,
                         ::testing::Values("仅中文", " 条结果"));

// "约 25" is not a plain number, so it yields no pages and the count request is the only one. The
// text is still shown unchanged, and the filtered number is 0, not 25.
TEST_F(WebSearchTest, ACountWithAWordInFrontGivesNoPagesButIsShown) {
  web.SetCountText("约 25");
  surface.Run("web");
  EXPECT_EQ(web.Site().RequestCount(), 1);
  EXPECT_EQ(Utf8(surface.LastStatus()),
            "搜索到 约 25 个结果!　丨成功了 0个结果!　丨过滤了 0 个错误数据!");
}

// The stop arrives while page 3 is being answered: hits 21 to 30 are never listed, pages 4 and 5
// are not asked for, and the status reports 50 - 20 = 30 as not shown.
TEST_F(WebSearchTest, StopWhilePageThreeIsFetchedEndsTheRunBeforeItIsRead) {
  web.SetCountText("50");
  web.SetHits(WebSearchEmulator::NumberedHits(50));
  web.Site().SetRequestHook([&](const SiteRequest& request) {
    if (request.target == PageTarget(21)) surface.RequestStop();
  });
  surface.Run("web");

  EXPECT_THAT(web.Site().Targets(),
              ElementsAre(CountTarget(), PageTarget(1), PageTarget(11), PageTarget(21)));
  EXPECT_EQ(surface.Results().RowCount(), 20);
  EXPECT_EQ(Utf8(surface.LastStatus()),
            "搜索到 50 个结果!　丨成功了 20个结果!　丨还有 30 个数据未显示噢!");
  // The run has used up the stop request by its end; one left pending would carry over into the
  // next run.
  EXPECT_FALSE(surface.StopPending());
  EXPECT_TRUE(surface.SearchEnabled());
  // The progress position ends at the full count even though just 20 rows were listed.
  EXPECT_EQ(surface.ProgressPositionNow(), 50);
  EXPECT_TRUE(surface.Failures().empty());
}

// Both runs share one surface. Stopping during page 1 leaves no rows, which counts as a failure,
// unlike the stop after 20 rows above.
TEST_F(WebSearchTest, AStoppedRunDoesNotStopTheNextOne) {
  web.SetCountText("20");
  web.SetHits(WebSearchEmulator::NumberedHits(20));
  web.Site().SetRequestHook([&](const SiteRequest& request) {
    if (request.target == PageTarget(1)) surface.RequestStop();
  });
  surface.Run("web");
  ASSERT_EQ(surface.Results().RowCount(), 0);
  EXPECT_THAT(surface.Failures(), ElementsAre(FailureMessageText()));

  // Without removing the hook, the second run would ask for the same page 1 and be stopped again.
  web.Site().SetRequestHook(nullptr);
  surface.ClearEvents();
  surface.Run("web");
  EXPECT_EQ(surface.Results().RowCount(), 20);
  EXPECT_EQ(surface.LastStatus(), FinishedSummary("20", 20, 0));
}

// The keyword and site change while page 1 is being answered, after its address was built. Three
// requests are made: the count, page 1 and page 2, and the last must carry the new values in both
// places where the query repeats them. Plain letters are percent-encoded too, so "ab" becomes
// %61%62.
TEST_F(WebSearchTest, ReadsTheKeywordAndSiteAgainForEveryAddress) {
  web.SetCountText("20");
  web.SetHits(WebSearchEmulator::NumberedHits(20));
  web.Site().SetRequestHook([&](const SiteRequest& request) {
    if (request.target == PageTarget(1)) {
      surface.SetKeyword("ab");
      surface.SetSite("yunpan.cn");
    }
  });
  surface.Run("web");
  const std::vector<std::string> targets = web.Site().Targets();
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[2],
            "/search?q=site%3Ayunpan.cn+%61%62&go=%E6%8F%90%E4%BA%A4&qs=n&form=QBRE"
            "&pq=site%3Ayunpan.cn+%61%62&sc=1-21&sp=-1&first=11&FORM=PQRE");
}

}  // namespace
}  // namespace brisca
