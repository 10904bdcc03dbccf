// 搜索引擎1 on result pages in the engine's layout of today (tests/support/web_today_page.h):
// exactly the organic results, titles as a person sees them, addresses as the page's links
// give them, and the run's end where the engine's pages run dry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "providers/run_source.h"
#include "providers/search_texts.h"
#include "support/recording_surface.h"
#include "support/web_search_emulator.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using ::testing::ElementsAreArray;
using testkit::RecordingSurface;
using testkit::TodayPageOptions;
using testkit::WebHit;
using testkit::WebSearchEmulator;

std::string Target(int first, bool count = false) {
  return "/search?q=site%3Apan.baidu.com+%E6%B5%8B%E8%AF%95&go=%E6%8F%90%E4%BA%A4&qs=n&form=QBRE"
         "&pq=site%3Apan.baidu.com+%E6%B5%8B%E8%AF%95&sc=1-21&sp=-1&first=" +
         std::to_string(first) + (count ? "" : "&FORM=PQRE");
}

// Hit k: a title with highlighting, references and blanks a person does not see as such.
std::vector<WebHit> TodayHits(int n) {
  std::vector<WebHit> hits;
  for (int k = 1; k <= n; ++k) {
    hits.push_back(
        {"<strong>测试</strong> 资料" + std::to_string(k) +
             " &amp; 合集 | &quot;网盘&quot;\n   下载 &#233;",
         "https://pan.baidu.com/s/1abc" + std::to_string(k) + "?pwd=x&amp;t=" + std::to_string(k)});
  }
  return hits;
}

std::string SeenTitle(int k) {
  return "测试 资料" + std::to_string(k) + " & 合集 | \"网盘\" 下载 é";
}
std::string SeenAddress(int k) {
  return "https://pan.baidu.com/s/1abc" + std::to_string(k) + "?pwd=x&t=" + std::to_string(k);
}

struct Row {
  std::string title;
  std::string address;
  bool operator==(const Row&) const = default;
  friend void PrintTo(const Row& row, std::ostream* out) {
    *out << "{" << row.title << " | " << row.address << "}";
  }
};

// One run of the web source against its emulator, one request at a time.
struct TodayRun {
  TodayRun() {
    web.PointHostVariable();
    surface.SetKeyword(Gbk("测试"));
    surface.SetSite("pan.baidu.com");
  }
  std::vector<Row> RunWeb() {
    options.trace = &trace;
    options.parallel = 1;
    EXPECT_TRUE(surface.Run("web", options));
    std::vector<Row> rows;
    for (const ResultRow& row : surface.Results().Snapshot()) {
      rows.push_back({Utf8(row.title()), Utf8(row.address())});
    }
    return rows;
  }
  static std::vector<Row> Seen(int n) {
    std::vector<Row> rows;
    for (int k = 1; k <= n; ++k) rows.push_back({SeenTitle(k), SeenAddress(k)});
    return rows;
  }

  WebSearchEmulator web;
  RecordingSurface surface;
  RunTrace trace;
  RunOptions options;
};

class WebTodayTest : public ::testing::Test, public TodayRun {};

// Both markets, with and without the boxes that are no result, and with the engine's last
// page served again past its end or an empty page there: the same organic rows, and the run
// ends at the first page that brings nothing new, far below the count's pages.
TEST_F(WebTodayTest, ListsExactlyTheOrganicResultsAndEndsWhereThePagesRunDry) {
  struct Case {
    const char* what;
    const char* count;
    TodayPageOptions page;
    bool repeatLast;
  };
  const Case cases[] = {
      {"Chinese market", "208,000 条结果", {false, false}, false},
      {"Chinese market with boxes, last page again", "约 1,230,000 个结果", {false, true}, true},
      {"English market", "About 8,230 results", {true, false}, true},
      {"English market with boxes", "7-16 of 104,000,000 results", {true, true}, false},
      {"English market, links around the headings",
       "About 8,230 results",
       {true, false, false, true},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TodayRun run;
    run.web.SetCountText(c.count);
    run.web.SetHits(TodayHits(13));
    run.web.ServeTodayLayout(c.page);
    run.web.RepeatLastPage(c.repeatLast);

    EXPECT_EQ(run.RunWeb(), Seen(13));
    // Pages 1 and 2 bring the 13 hits; page 3 (empty, or page 2 again) ends the results.
    EXPECT_THAT(run.web.Site().Targets(),
                ElementsAreArray({Target(1, true), Target(1), Target(11), Target(21)}));
    EXPECT_EQ(run.surface.Outcome()->verdict, Verdict::Ok);
    const std::string text = run.trace.Text();
    EXPECT_NE(text.find("page 1: layout 2 \"b_algo\" read the entries"), std::string::npos);
    EXPECT_NE(text.find("results end: page 3 was answered with no entry not listed"),
              std::string::npos)
        << text;
  }
}

TEST_F(WebTodayTest, TheCountIsReadInEveryFormTheEngineWritesIt) {
  web.ServeTodayLayout({true, false});
  web.SetCountText("3&#160;600&#160;000 results");
  RunWeb();
  EXPECT_EQ(surface.ProgressMaximum(), 3600000);
  // A hundred pages at most, however large the count: the status texts stay count-based.
  EXPECT_EQ(surface.LastStatus(), FinishedSummary("3600000", 0, 3600000));
}

// Title links without target="_blank", site links with it, the list on one line: the first
// layout's lazy patterns find "entries" there that run from one result into the next, but not
// its count, so today's layout, which reads both, is the one used.
TEST_F(WebTodayTest, APageTheFirstLayoutOnlySeemsToReadIsReadByTodaysLayout) {
  std::vector<WebHit> hits;
  std::vector<Row> seen;
  for (int k = 1; k <= 3; ++k) {
    const std::string n = std::to_string(k);
    hits.push_back({"资料" + n + ".rar", "https://pan.baidu.com/s/1abc" + n});
    seen.push_back({"资料" + n + ".rar", "https://pan.baidu.com/s/1abc" + n});
  }
  web.SetCountText("208,000 条结果");
  web.SetHits(hits);
  web.ServeTodayLayout({false, false, true});
  EXPECT_EQ(RunWeb(), seen);
  EXPECT_NE(trace.Text().find("page 1: layout 2 \"b_algo\" read the entries"), std::string::npos)
      << trace.Text();
}

TEST_F(WebTodayTest, AResultWithoutALinkKeepsItsTitleAndNoOtherRowMoves) {
  std::vector<WebHit> hits = TodayHits(3);
  hits[1].link.clear();
  web.SetCountText("3 results");
  web.SetHits(hits);
  web.ServeTodayLayout({true, true});
  std::vector<Row> seen = Seen(3);
  seen[1].address.clear();
  EXPECT_EQ(RunWeb(), seen);
  EXPECT_EQ(surface.Outcome()->verdict, Verdict::Ok);
  EXPECT_NE(trace.Text().find("page 1: 1 entries without a link"), std::string::npos)
      << trace.Text();
}

TEST_F(WebTodayTest, TheEnginesRedirectGivesTheRealAddress) {
  std::vector<WebHit> hits = TodayHits(2);
  hits[0].link = testkit::EngineRedirect("https://pan.baidu.com/s/1abc1?pwd=x&t=1");
  // A relative link is resolved against the page's address; a wrapper that holds no
  // address stays as the page has it.
  hits[1].link = "/ck/a?!&&p=1&u=a1%%%&ntb=1";
  web.SetCountText("2 results");
  web.SetHits(hits);
  web.ServeTodayLayout({true, false});
  const std::vector<Row> rows = RunWeb();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].address, SeenAddress(1));
  EXPECT_EQ(rows[1].address, "http://" + web.HostPort() + "/ck/a?!&&p=1&u=a1%%%&ntb=1");
}

// Titles without a single address are no success: the link's path matched nothing.
TEST_F(WebTodayTest, EntriesThatAllLackTheirLinkAreALayoutChange) {
  std::vector<WebHit> hits = TodayHits(3);
  for (WebHit& hit : hits) hit.link.clear();
  web.SetCountText("3 results");
  web.SetHits(hits);
  web.ServeTodayLayout({true, false});
  EXPECT_EQ(RunWeb().size(), 3u);
  EXPECT_EQ(surface.Outcome()->verdict, Verdict::LayoutChanged);
  EXPECT_NE(Utf8(surface.Outcome()->sentence).find("link \"(.//h2/a/@href | .//a[h2]/@href)[1]\""),
            std::string::npos)
      << Utf8(surface.Outcome()->sentence);
}

}  // namespace
}  // namespace brisca
