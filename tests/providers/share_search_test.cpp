// 搜索引擎2 against the share-search emulator and its cloud disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "providers/run_source.h"
#include "providers/search_texts.h"
#include "support/one_at_a_time.h"
#include "support/recording_surface.h"
#include "support/share_search_emulator.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testkit::RecordingSurface;
using testkit::ShareHit;
using testkit::ShareSearchEmulator;
using testkit::SiteReply;
using testkit::SiteRequest;

// These tests pin down the requests in the order of a plain loop (one at a time); the same
// runs side by side are compared with them in parallel_run_test.cpp.
void RunShareSearch(testkit::RecordingSurface& surface) {
  surface.Run("share", testkit::OneAtATime());
}

// 测试 in GBK, byte for byte.
std::string PageTarget(int n) {
  return "/search.asp?wd=%B2%E2%CA%D4&radiobutton=1&page=" + std::to_string(n);
}

class ShareSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    share.PointHostVariables();
    surface.SetKeyword(Gbk("测试"));
  }

  std::string Link(std::string_view uk, std::string_view shareId) const {
    return "http://" + share.CloudDisk().HostPort() + "/share/link?uk=" + std::string(uk) +
           "&shareid=" + std::string(shareId);
  }

  ShareSearchEmulator share;
  RecordingSurface surface;
};

struct CountCase {
  const char* countText;
  int pages;
  int maximum;
};

class ShareSearchCountTest : public ShareSearchTest,
                             public ::testing::WithParamInterface<CountCase> {};

TEST_P(ShareSearchCountTest, ListsPagesFromZeroAfterTheCountPage) {
  share.SetCountText(GetParam().countText);
  RunShareSearch(surface);

  std::vector<std::string> expected{PageTarget(0)};
  // The site has no hits: the first result page comes back empty and ends the results,
  // whatever number of pages the count makes.
  const int asked = std::min(GetParam().pages, 1);
  for (int n = 0; n < asked; ++n) expected.push_back(PageTarget(n));
  EXPECT_THAT(share.Site().Targets(), ElementsAreArray(expected));
  EXPECT_EQ(surface.ProgressMaximum(), GetParam().maximum);
  // The status texts show the count as the site wrote it.
  EXPECT_EQ(surface.LastStatus(), FinishedSummary(GetParam().countText, 0, GetParam().maximum));
}

INSTANTIATE_TEST_SUITE_P(Counts, ShareSearchCountTest,
                         ::testing::Values(CountCase{"0", 0, 0}, CountCase{"25", 3, 25},
                                           CountCase{"30", 3, 30}, CountCase{"31", 4, 31},
                                           // Thousands separators do not cut the count short.
                                           CountCase{"1,234", 124, 1234}));

TEST_F(ShareSearchTest, FollowsEveryEntryToItsShareLink) {
  share.SetCountText("25");
  share.SetHits(ShareSearchEmulator::NumberedHits(25));
  RunShareSearch(surface);

  // Per result page: the page, then the detail and download page of each entry on it.
  std::vector<std::string> expected{PageTarget(0)};
  std::vector<std::string> cloud;
  for (int n = 0; n < 3; ++n) {
    expected.push_back(PageTarget(n));
    for (int k = n * 10 + 1; k <= std::min(25, n * 10 + 10); ++k) {
      expected.push_back("/view-" + std::to_string(k) + ".html");
      expected.push_back("/down.asp?id=" + std::to_string(k) + ".html");
      cloud.push_back("/s/" + std::to_string(k) + ".html");
    }
  }
  EXPECT_THAT(share.Site().Targets(), ElementsAreArray(expected));
  EXPECT_THAT(share.CloudDisk().Targets(), ElementsAreArray(cloud));

  const std::vector<ResultRow> rows = surface.Results().Snapshot();
  ASSERT_EQ(rows.size(), 25u);
  for (int k = 1; k <= 25; ++k) {
    const ResultRow& row = rows[static_cast<std::size_t>(k - 1)];
    const std::string number = std::to_string(k);
    EXPECT_EQ(row.number(), number);
    // "分享 <span class='highlight'>资料</span> k.zip" from a GBK page, blanks and tags gone.
    EXPECT_EQ(Utf8(row.title()), "分享资料" + number + ".zip");
    EXPECT_EQ(row.address(), Link("10" + number, "20" + number));
  }
  EXPECT_EQ(surface.LastStatus(), FinishedSummary("25", 25, 0));
}

TEST_F(ShareSearchTest, TheDownloadPageIsAskedForWithTheDetailPageAsReferer) {
  share.SetCountText("1");
  share.SetHits(ShareSearchEmulator::NumberedHits(1));
  RunShareSearch(surface);

  std::vector<SiteRequest> requests = share.Site().Requests();
  ASSERT_EQ(requests.size(), 4u);
  // The download page names the detail page, not itself, as where it was reached from.
  EXPECT_EQ(requests[3].target, "/down.asp?id=1.html");
  EXPECT_EQ(requests[3].Header("Referer"), share.Site().Origin() + "/view-1.html");
  EXPECT_EQ(surface.Results().Cell(0, 2), Link("101", "201"));
}

TEST_F(ShareSearchTest, AnIdentifierFromThePageCannotAddHeadersToTheDownloadRequest) {
  // The identifier decodes to a line break and a header line of the page's choosing.
  share.SetCountText("1");
  share.SetRequireReferer(false);
  share.SetHits({{"资料", "1.htmlX-Injected:%20yes", "1.html%0D%0AX-Injected:%20yes", "7", "8"}});
  RunShareSearch(surface);

  std::vector<SiteRequest> requests = share.Site().Requests();
  ASSERT_EQ(requests.size(), 4u);
  const SiteRequest& download = requests[3];
  EXPECT_EQ(download.path, "/down.asp");
  EXPECT_FALSE(download.HasHeader("X-Injected"));
  const std::string referer = download.Header("Referer");
  EXPECT_EQ(referer, share.Site().Origin() + "/view-1.htmlX-Injected: yes");
  EXPECT_TRUE(std::none_of(referer.begin(), referer.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  })) << referer;
  for (const SiteRequest& request : requests) EXPECT_FALSE(request.HasHeader("X-Injected"));
  EXPECT_FALSE(share.CloudDisk().Requests().at(0).HasHeader("X-Injected"));
  EXPECT_EQ(surface.Results().Cell(0, 2), Link("7", "8"));
}

TEST_F(ShareSearchTest, ASearchOpensOneConnectionToEachSite) {
  share.SetCountText("12");
  share.SetHits(ShareSearchEmulator::NumberedHits(12));
  RunShareSearch(surface);

  auto ports = [](const std::vector<SiteRequest>& requests) {
    std::set<int> seen;
    for (const SiteRequest& request : requests) seen.insert(request.clientPort);
    return seen.size();
  };
  ASSERT_EQ(share.Site().RequestCount(), 1 + 2 + 12 * 2);  // count, two pages, two per row
  EXPECT_EQ(ports(share.Site().Requests()), 1u);
  ASSERT_EQ(share.CloudDisk().RequestCount(), 12);
  EXPECT_EQ(ports(share.CloudDisk().Requests()), 1u);
}

TEST_F(ShareSearchTest, ShowsEveryStepInOrder) {
  share.SetCountText("1");
  share.SetHits({{"资料 一", "a.html", "", "7", "8"}});
  RunShareSearch(surface);

  const std::string row = Utf8(RowStatusText("1", 1));
  EXPECT_THAT(testkit::Describe(surface.Events()),
              ElementsAre("list cleared", "position 0", "disabled", "caption 搜索中", "maximum 1",
                          "caption 搜索中.", "row 0 1 | 资料一 | " + Link("7", "8"),
                          "caption 搜索中..", "status " + row, "position 1", "caption 搜索中...",
                          "status " + row + "　丨过滤了 0 个错误数据!", "caption 搜索/回车",
                          "enabled", "position 1"));
}

TEST_F(ShareSearchTest, AShareWithoutSharerIdIsReportedAsGone) {
  share.SetCountText("3");
  share.SetHits({{"一", "1", "", "", "5"}, {"二", "2", "", "9", ""}, {"三", "3", "", "4", "6"}});
  RunShareSearch(surface);
  const std::vector<ResultRow> rows = surface.Results().Snapshot();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Utf8(rows[0].address()), "文件已经失效或被删除！");
  EXPECT_EQ(rows[1].address(), Link("9", ""));  // no share id is no failure
  EXPECT_EQ(rows[2].address(), Link("4", "6"));
  EXPECT_EQ(surface.LastStatus(), FinishedSummary("3", 3, 0));
}

TEST_F(ShareSearchTest, ASharerIdWithoutClosingQuoteIsReportedAsGone) {
  share.SetCountText("1");
  share.SetHits({{"一", "1", "", "12", "34"}});
  share.CloudDisk().SetOverride([](const SiteRequest&) -> std::optional<SiteReply> {
    return SiteReply::Html("<script>yunData.SHARE_UK = \"12");
  });
  RunShareSearch(surface);
  EXPECT_EQ(Utf8(surface.Results().Cell(0, 2)), "文件已经失效或被删除！");
}

TEST_F(ShareSearchTest, ADetailPageWithoutDownloadLinkLeadsToTheBareDownloadPath) {
  share.SetCountText("1");
  share.SetHits(ShareSearchEmulator::NumberedHits(1));
  share.OmitMarker("down.asp");
  RunShareSearch(surface);
  const std::vector<std::string> targets = share.Site().Targets();
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_EQ(targets[3], "/down.asp");
  EXPECT_EQ(Utf8(surface.Results().Cell(0, 2)), "文件已经失效或被删除！");
}

TEST_F(ShareSearchTest, ADownloadPageThatIsTheSharePageItselfResolvesToo) {
  share.SetCountText("1");
  share.SetHits(ShareSearchEmulator::NumberedHits(1));
  share.SetDownloadRedirects(false);
  RunShareSearch(surface);
  EXPECT_EQ(share.CloudDisk().RequestCount(), 0);
  EXPECT_EQ(surface.Results().Cell(0, 2), Link("101", "201"));
}

TEST_F(ShareSearchTest, TheEntryIdentifierIsPercentDecoded) {
  share.SetCountText("1");
  share.SetHits({{"一", "12.html", "%31%32.html", "3", "4"}});
  RunShareSearch(surface);
  const std::vector<std::string> targets = share.Site().Targets();
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_EQ(targets[2], "/view-12.html");
  EXPECT_EQ(surface.Results().Cell(0, 2), Link("3", "4"));
}

class ShareSearchMarkerTest : public ShareSearchTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(ShareSearchMarkerTest, ACountPageWithoutAMarkerEndsTheRunEmpty) {
  share.SetCountText("25");
  share.SetHits(ShareSearchEmulator::NumberedHits(25));
  share.OmitMarker(GetParam());
  RunShareSearch(surface);

  EXPECT_THAT(share.Site().Targets(), ElementsAre(PageTarget(0)));
  EXPECT_THAT(surface.Statuses(), ElementsAre(FinishedSummary("0", 0, 0)));
  EXPECT_THAT(surface.Failures(), ElementsAre(FailureMessageText()));
  EXPECT_TRUE(surface.SearchEnabled());
}

INSTANTIATE_TEST_SUITE_P(Markers, ShareSearchMarkerTest,
                         ::testing::Values("共搜索到：", "</em> 个资源"));

// A page answered without its region brings no entry: the results end there.
TEST_F(ShareSearchTest, AResultPageWithoutItsRegionGivesNoRows) {
  share.SetCountText("15");
  share.SetHits(ShareSearchEmulator::NumberedHits(15));
  share.Site().SetOverride([](const SiteRequest& request) -> std::optional<SiteReply> {
    // The second listing of page 0 (the first result page) lacks the region's start.
    if (request.index == 1)
      return SiteReply::Html(Gbk("<a href=\"view-1.html\" title=\"x\" target=\"_blank\">共搜索到"));
    return std::nullopt;
  });
  RunShareSearch(surface);
  EXPECT_EQ(surface.Results().RowCount(), 0);
  EXPECT_THAT(share.Site().Targets(), ElementsAre(PageTarget(0), PageTarget(0)));
}

TEST_F(ShareSearchTest, StopTakesEffectAtTheNextResultPage) {
  share.SetCountText("25");
  share.SetHits(ShareSearchEmulator::NumberedHits(25));
  // Stop while the third entry's detail page is fetched: page 1 is finished all the same.
  share.Site().SetRequestHook([&](const SiteRequest& request) {
    if (request.target == "/view-3.html") surface.RequestStop();
  });
  RunShareSearch(surface);

  const std::vector<std::string> targets = share.Site().Targets();
  ASSERT_FALSE(targets.empty());
  EXPECT_EQ(targets.back(), PageTarget(1));
  EXPECT_EQ(surface.Results().RowCount(), 10);
  EXPECT_EQ(surface.Results().Cell(9, 2), Link("1010", "2010"));
  EXPECT_EQ(Utf8(surface.LastStatus()),
            "搜索到 25 个结果!　丨成功了 10个结果!　丨还有 15 个数据未显示噢!");
  EXPECT_FALSE(surface.StopPending());
}

}  // namespace
}  // namespace brisca
