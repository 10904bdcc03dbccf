// The verdict of a run, decided from the trace's facts, and the sentences people read.
#include "search/verdict.h"

#include <gtest/gtest.h>

#include "text/gbk.h"

namespace brisca {
namespace {

// A request that got no answer is written as status 0 with a failure; one that was answered keeps
// kNone, whatever its status.
TracedRequest Answer(std::string purpose, int status, std::size_t bytes,
                     FetchFailure failure = FetchFailure::kNone) {
  TracedRequest request;
  request.address = "http://site.test/";
  request.method = "GET";
  request.status = status;
  request.bytes = bytes;
  request.failure = failure;
  request.purpose = std::move(purpose);
  return request;
}

// One run and the verdict it must get. The record functions capture nothing, so they convert to
// plain function pointers, and all they know of the run is the trace passed in.
struct Scenario {
  const char* name;
  void (*record)(RunTrace&);
  Verdict expected;
};

// Several rows carry signs of more than one verdict; these fix which sign wins, so reordering the
// checks in DecideVerdict shows up here.
const Scenario kScenarios[] = {
    {"rows found",
     [](RunTrace& t) {
       t.Request(Answer("count", 200, 100));
       t.Count("5", 5);
       t.Entries("page 1", RunTrace::PatternRole::Entry, "p", 5);
       t.RowsKept("page 1", 5);
     },
     Verdict::Ok},
    {"rows found although a later page failed",
     [](RunTrace& t) {
       t.Request(Answer("count", 200, 100));
       // Five kept rows settle the verdict, and the time-out recorded after them does not turn it
       // into Network.
       t.RowsKept("page 1", 5);
       t.Request(Answer("page 2", 0, 0, FetchFailure::kTimeOut));
     },
     Verdict::Ok},
    {"count request refused",
     [](RunTrace& t) { t.Request(Answer("count", 0, 0, FetchFailure::kConnectionRefused)); },
     Verdict::Network},
    {"count request not resolved",
     [](RunTrace& t) { t.Request(Answer("count", 0, 0, FetchFailure::kNameNotResolved)); },
     Verdict::Network},
    {"every request failed",
     [](RunTrace& t) {
       t.Request(Answer("page 1", 0, 0, FetchFailure::kTimeOut));
       t.Request(Answer("page 2", 0, 0, FetchFailure::kTls));
     },
     Verdict::Network},
    {"403", [](RunTrace& t) { t.Request(Answer("count", 403, 50)); }, Verdict::Blocked},
    {"429", [](RunTrace& t) { t.Request(Answer("count", 429, 0)); }, Verdict::Blocked},
    {"captcha page",
     [](RunTrace& t) {
       // The status is a good 200 and the count marker is missing, which alone would read as
       // LayoutChanged. The blocked marker found at byte 10 has to win over it.
       t.Request(Answer("count", 200, 5000));
       t.Marker("count page", RunTrace::MarkerRole::Blocked, "captcha", 10);
       t.Marker("count page", RunTrace::MarkerRole::Count, "sb_count", -1);
     },
     Verdict::Blocked},
    {"500", [](RunTrace& t) { t.Request(Answer("count", 500, 20)); }, Verdict::HttpError},
    {"zero count",
     [](RunTrace& t) {
       t.Request(Answer("count", 200, 5000));
       // The marker was found, so the 0 is the site's own count. Compare the scenario below where
       // the same 0 comes with a missing marker.
       t.Marker("count page", RunTrace::MarkerRole::Count, "sb_count", 100);
       t.Count("0", 0);
     },
     Verdict::NoResults},
    {"the site says it has nothing",
     [](RunTrace& t) {
       t.Request(Answer("count", 200, 5000));
       // The site's own words for an empty result outrank the missing count marker, which such a
       // page need not have.
       t.Marker("count page", RunTrace::MarkerRole::NoResults, "nothing", 80);
       t.Marker("count page", RunTrace::MarkerRole::Count, "sb_count", -1);
     },
     Verdict::NoResults},
    {"count marker missing is not a zero count",
     [](RunTrace& t) {
       t.Request(Answer("count", 200, 180000));
       // Without its marker the count of 0 was never really read from the page, so it must not
       // pass for NoResults.
       t.Marker("count page", RunTrace::MarkerRole::Count, "sb_count", -1);
       t.Count("", 0);
     },
     Verdict::LayoutChanged},
    {"count above 0 and no entry matched",
     [](RunTrace& t) {
       t.Request(Answer("count", 200, 5000));
       t.Marker("count page", RunTrace::MarkerRole::Count, "sb_count", 10);
       // The page promises 30 hits and the entry pattern matches 0 of them: the two facts
       // contradict each other, which points to a changed page.
       t.Count("30", 30);
       t.Request(Answer("page 1", 200, 5000));
       t.Entries("page 1", RunTrace::PatternRole::Entry, "p", 0);
     },
     Verdict::LayoutChanged},
};

TEST(VerdictTest, TheFirstThatAppliesFromATableOfRuns) {
  for (const Scenario& scenario : kScenarios) {
    // A fresh trace for each scenario, since facts add up over a trace's life and rows kept in one
    // run would make the next one Ok.
    RunTrace trace;
    scenario.record(trace);
    EXPECT_EQ(DecideVerdict(trace.Facts()), scenario.expected) << scenario.name;
  }
}

// A run the user stopped before its first row: the count says there is more, but no page
// was read, which is no sign of a changed page; what it did see still counts.
TEST(VerdictTest, AStopBeforeTheFirstRowIsNoFaultOfTheSite) {
  RunTrace stopped;
  stopped.Request(Answer("count", 200, 5000));
  stopped.Marker("count page", RunTrace::MarkerRole::Count, "sb_count", 10);
  stopped.Count("100", 100);
  // A copy of the facts, so the stop can be set by hand and the same run judged both ways:
  // LayoutChanged without it, Ok with it.
  TraceFacts facts = stopped.Facts();
  EXPECT_EQ(DecideVerdict(facts), Verdict::LayoutChanged) << "not stopped";
  facts.stopped = true;
  EXPECT_EQ(DecideVerdict(facts), Verdict::Ok);
  // Ok covers a stopped run without rows as well, so the sentence has to tell the two apart from
  // the facts.
  EXPECT_EQ(Utf8(VerdictSentence(Verdict::Ok, facts, {})), "搜索在得到结果之前已被停止。");

  RunTrace blocked;
  // A 429 was really seen before the stop, so stopping must not hide it.
  blocked.Request(Answer("count", 429, 0));
  TraceFacts blockedFacts = blocked.Facts();
  blockedFacts.stopped = true;
  EXPECT_EQ(DecideVerdict(blockedFacts), Verdict::Blocked);
}

TEST(VerdictTest, SentencesNameTheHostTheReasonAndTheMarker) {
  // The three members are the source's name, its host and its environment variable. The sentences
  // below use the host.
  const VerdictContext context{Gbk("BT种子1"), "bt.example", "BRISCA_TORRENT_A_HOST"};
  RunTrace refused;
  refused.Request(Answer("count", 0, 0, FetchFailure::kConnectionRefused));
  EXPECT_EQ(Utf8(VerdictSentence(Verdict::Network, refused.Facts(), context)),
            "无法连接到 bt.example（连接被拒绝），请检查网络连接或稍后再试。");

  RunTrace changed;
  changed.Request(Answer("count", 200, 100));
  // The marker goes in as GBK because the sentence quotes it and is converted to UTF-8 as a whole.
  changed.Marker("count page", RunTrace::MarkerRole::Count, Gbk("找到约"), -1);
  EXPECT_EQ(Utf8(VerdictSentence(Verdict::LayoutChanged, changed.Facts(), context)),
            "bt.example 的页面已不再是该搜索源预期的样子（找不到标记“找到约”），"
            "该搜索源可能需要更新。");

  RunTrace error;
  error.Request(Answer("count", 502, 10));
  EXPECT_EQ(Utf8(VerdictSentence(Verdict::HttpError, error.Facts(), context)),
            "bt.example 返回了错误 HTTP 502，请稍后再试。");
}

TEST(VerdictTest, NotConfiguredSaysWhatToSet) {
  // A source with a variable is told its name and the form of the value; the second source below
  // is sent to sites.toml instead.
  EXPECT_EQ(Utf8(NotConfiguredSentence(Gbk("BT种子1"), "BRISCA_TORRENT_A_HOST")),
            "“BT种子1”还没有设置网站：请用环境变量 BRISCA_TORRENT_A_HOST 指定它的网址"
            "（主机名[:端口]），或在用户的搜索源文件夹中用定义文件填写 host。");
  EXPECT_EQ(Utf8(NotConfiguredSentence(Gbk("Good网盘"), "")),
            "“Good网盘”还没有设置网站：请在用户的搜索源文件夹中用 sites.toml 填写它的 host。");
}

}  // namespace
}  // namespace brisca
