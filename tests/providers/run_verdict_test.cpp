// Why a run ended as it did: one scenario per verdict against the site emulators, the lines
// the trace holds for each, every way a request can fail, and the trace's bounds on a long run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "providers/run_source.h"
#include "providers/search_texts.h"
#include "providers/source_interpreter.h"
#include "providers/source_registry.h"
#include "support/recording_surface.h"
#include "support/share_search_emulator.h"
#include "support/torrent_a_emulator.h"
#include "support/torrent_b_emulator.h"
#include "support/web_search_emulator.h"
#include "text/encodings.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using testkit::LoopbackSite;
using testkit::RecordingSurface;
using testkit::SiteFault;
using testkit::SiteReply;
using testkit::SiteRequest;
using testkit::TorrentAEmulator;
using testkit::TorrentBEmulator;
using testkit::WebSearchEmulator;

// A loopback port nothing listens on any more.
int ClosedPort() {
  LoopbackSite site([](const SiteRequest&) { return SiteReply::NotFound(); });
  return site.Port();
}

// The outcome of a BT种子1 run from the process's registry, as the front ends start it.
RunOutcome RunTorrentA(RecordingSurface& surface) {
  surface.SetKeyword(Gbk("电影"));
  EXPECT_TRUE(surface.Run("bt1"));
  const std::optional<RunOutcome> outcome = surface.Outcome();
  EXPECT_TRUE(outcome.has_value());
  return outcome.value_or(RunOutcome{});
}

struct VerdictCase {
  const char* name;
  std::function<void(TorrentAEmulator&)> arrange;
  Verdict verdict;
  const char* traceLine;  // UTF-8: a line of the trace must contain it
  const char* sentence;   // UTF-8: the sentence must contain it
};

TEST(RunVerdict, EachWayARunEndsHasItsVerdictSentenceAndTrace) {
  const VerdictCase cases[] = {
      {"rows",
       [](TorrentAEmulator& site) {
         site.SetCountText("3");
         site.SetHits(TorrentAEmulator::NumberedHits(3));
       },
       Verdict::Ok, "page 1: 3 rows", "找到 3 个结果"},
      {"a count of 0", [](TorrentAEmulator& site) { site.SetCountText("0"); }, Verdict::NoResults,
       "count page: count marker \"找到约<bclass=\"red\">\" found at byte", "没有找到"},
      {"the site's page for no hits",
       [](TorrentAEmulator& site) { site.ServeFault(SiteFault::NoResultsPage); },
       Verdict::NoResults,
       "count page: no-results marker \"没有找到与您的关键词相关的种子\" found at byte",
       "没有找到与关键字相符的结果"},
      {"a 403", [](TorrentAEmulator& site) { site.ServeStatus(403); }, Verdict::Blocked,
       "request (count): GET 403, ", "拒绝了这次搜索"},
      {"a 429", [](TorrentAEmulator& site) { site.ServeStatus(429); }, Verdict::Blocked,
       "request (count): GET 429, ", "拒绝了这次搜索"},
      {"a challenge page", [](TorrentAEmulator& site) { site.ServeFault(SiteFault::CaptchaPage); },
       Verdict::Blocked, "count page: blocked marker \"Just a moment...\" found at byte",
       "验证页面"},
      {"a 500", [](TorrentAEmulator& site) { site.ServeStatus(500); }, Verdict::HttpError,
       "request (count): GET 500, ", "返回了错误 HTTP 500"},
      // A missing count marker is a changed page, not a count of 0.
      {"a count page without its marker",
       [](TorrentAEmulator& site) {
         site.SetCountText("25");
         site.OmitMarker("找到约");
       },
       Verdict::LayoutChanged, "count page: count marker \"找到约<bclass=\"red\">\" missing",
       "找不到标记“找到约<bclass=\"red\">”"},
      {"a reworded region marker",
       [](TorrentAEmulator& site) {
         site.SetCountText("25");
         site.SetHits(TorrentAEmulator::NumberedHits(25));
         site.ReplaceMarker("精确搜索", "精确查找");
       },
       Verdict::LayoutChanged, "page 1: region marker \"精确搜索\" missing", "可能需要更新"},
      {"a count without entries", [](TorrentAEmulator& site) { site.SetCountText("25"); },
       Verdict::LayoutChanged, "page 1: pattern \"title=\"(.*?)\"target=\" matched 0",
       "可能需要更新"},
      // The name is never asked of a name server: the reserved domain fails at once.
      {"a redirect to a name that does not resolve",
       [](TorrentAEmulator& site) {
         site.Site().SetOverride([](const SiteRequest&) -> std::optional<SiteReply> {
           return SiteReply::Redirect("http://nonexistent.invalid/q");
         });
       },
       Verdict::Network, "request (count): GET name not resolved, 0 bytes", "（域名无法解析）"},
  };
  for (const VerdictCase& c : cases) {
    SCOPED_TRACE(c.name);
    TorrentAEmulator site;
    site.PointHostVariable();
    c.arrange(site);
    RecordingSurface surface;
    const RunOutcome outcome = RunTorrentA(surface);

    EXPECT_EQ(VerdictCode(outcome.verdict), VerdictCode(c.verdict));
    EXPECT_NE(Utf8(outcome.sentence).find(c.sentence), std::string::npos) << Utf8(outcome.sentence);
    if (c.verdict == Verdict::Ok) {
      // A run with rows keeps no trace text for a failure box.
      EXPECT_TRUE(outcome.trace.empty());
      EXPECT_EQ(outcome.rows, 3);
      EXPECT_TRUE(surface.Failures().empty());
      continue;
    }
    EXPECT_NE(Utf8(outcome.trace).find(c.traceLine), std::string::npos) << Utf8(outcome.trace);
    // The failure box is still the one it always was.
    EXPECT_EQ(surface.Failures(), std::vector<std::string>{FailureMessageText()});
  }
}

// A page longer than the definition's answer limit ends its request as "too large": the
// trace names it, the verdict is a network one with a sentence of its own.
TEST(RunVerdict, AnAnswerOverTheSourcesLimitIsTracedAsTooLarge) {
  WebSearchEmulator site;
  site.PointHostVariable();
  site.SetCountText("3");
  site.SetHits(WebSearchEmulator::NumberedHits(3));
  site.SetCaptionCharacters(1000);  // 9 KB a page
  SourceDefinition limited = *Sources().Find("web");
  limited.maxAnswerBytes = 8192;
  RecordingSurface surface;
  surface.SetKeyword(Gbk("电影"));
  surface.SetSite("pan.baidu.com");
  surface.Run(DescribeSource(limited));
  ASSERT_TRUE(surface.Outcome().has_value());
  EXPECT_EQ(surface.Outcome()->verdict, Verdict::Network);
  EXPECT_NE(Utf8(surface.Outcome()->sentence).find("超过了大小上限"), std::string::npos)
      << Utf8(surface.Outcome()->sentence);
  EXPECT_NE(surface.Outcome()->trace.find("request (count): GET too large, 0 bytes"),
            std::string::npos)
      << surface.Outcome()->trace;
  EXPECT_EQ(surface.Results().RowCount(), 0);
}

TEST(RunVerdict, ASourceWithAPlaceholderHostSendsNothing) {
  TorrentAEmulator site;
  site.PointHostVariable();
  site.SetCountText("3");
  testkit::SetEnvironment("BRISCA_TORRENT_A_HOST", "");  // back to torrent-index-a.invalid
  RecordingSurface surface;
  const RunOutcome outcome = RunTorrentA(surface);
  EXPECT_EQ(outcome.verdict, Verdict::NotConfigured);
  EXPECT_EQ(outcome.sentence, NotConfiguredSentence(Gbk("BT种子1"), "BRISCA_TORRENT_A_HOST"));
  EXPECT_NE(outcome.trace.find("no request sent"), std::string::npos);
  EXPECT_EQ(site.Site().RequestCount(), 0);
  // The run still ends as an empty run ends: summary, button back, failure box.
  EXPECT_EQ(surface.LastStatus(), FinishedSummary("0", 0, 0));
  EXPECT_TRUE(surface.SearchEnabled());
  EXPECT_EQ(surface.Failures().size(), 1u);
}

TEST(RunVerdict, APlaceholderCloudDriveSiteIsNamedByItsCaption) {
  WebSearchEmulator site;
  site.PointHostVariable();
  RecordingSurface surface;
  surface.SetKeyword(Gbk("电影"));
  surface.SetSite("gxp-share-placeholder.invalid");
  ASSERT_TRUE(surface.Run("web"));
  ASSERT_TRUE(surface.Outcome().has_value());
  EXPECT_EQ(surface.Outcome()->verdict, Verdict::NotConfigured);
  EXPECT_EQ(surface.Outcome()->sentence, NotConfiguredSentence(Gbk("GXP共享盘"), ""));
  EXPECT_EQ(site.Site().RequestCount(), 0);

  // A real site runs.
  surface.SetSite("pan.baidu.com");
  ASSERT_TRUE(surface.Run("web"));
  EXPECT_EQ(surface.Outcome()->verdict, Verdict::NoResults);  // the emulator's count is 0
  EXPECT_EQ(site.Site().RequestCount(), 1);
}

TEST(RunVerdict, ARefusedPortIsANetworkVerdictNamingTheHost) {
  const std::string host = "127.0.0.1:" + std::to_string(ClosedPort());
  testkit::SetEnvironment("BRISCA_TORRENT_A_HOST", host);
  RecordingSurface surface;
  const RunOutcome outcome = RunTorrentA(surface);
  EXPECT_EQ(outcome.verdict, Verdict::Network);
  EXPECT_EQ(Utf8(outcome.sentence),
            "无法连接到 " + host + "（连接被拒绝），请检查网络连接或稍后再试。");
  EXPECT_NE(outcome.trace.find("request (count): GET connection refused, 0 bytes"),
            std::string::npos)
      << outcome.trace;
}

TEST(RunVerdict, ARowWhoseAddressFailsSaysWhichCaptureWasMissing) {
  TorrentAEmulator site;
  site.PointHostVariable();
  std::vector<testkit::TorrentAHit> hits = TorrentAEmulator::NumberedHits(2);
  hits[1].magnetTail.clear();
  site.SetHits(hits);
  site.SetCountText("2");
  RecordingSurface surface;
  RunTrace trace;
  RunOptions options;
  options.trace = &trace;
  surface.SetKeyword(Gbk("电影"));
  ASSERT_TRUE(surface.Run("bt1", options));
  EXPECT_EQ(surface.Outcome()->verdict, Verdict::Ok);
  EXPECT_EQ(trace.Facts().addressFailures, 1);
  const std::string expected = "row 2: address not made: required capture \"hash\" not found on " +
                               site.Site().Origin() + "/d/2.html";
  const std::vector<std::string> lines = trace.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << trace.Text();
}

// Each failure kind of the http layer reaches the trace through the run's one way of making
// a request.
TEST(RunVerdict, EveryRequestFailureKindIsTracedByName) {
  LoopbackSite plain([](const SiteRequest&) { return SiteReply::Html("<html></html>"); });
  LoopbackSite loop([](const SiteRequest&) { return SiteReply::Redirect("/again"); });
  LoopbackSite silent([](const SiteRequest&) { return SiteReply::Html("late"); });
  silent.SetDelay(std::chrono::milliseconds(2500));
  struct Case {
    std::string url;
    FetchFailure failure;
    const char* line;
  };
  const Case cases[] = {
      {"http://nonexistent.invalid/", FetchFailure::kNameNotResolved, "name not resolved"},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", FetchFailure::kConnectionRefused,
       "connection refused"},
      {"https://127.0.0.1:" + std::to_string(plain.Port()) + "/", FetchFailure::kTls, "TLS"},
      {silent.Origin() + "/", FetchFailure::kTimeOut, "time-out"},
      {loop.Origin() + "/", FetchFailure::kTooManyRedirects, "too many redirects"},
  };
  // The network, with a short time-out so that the silent site needs no minute.
  PageFetcher network = [](const FetchRequest& request, const FetchControl&) {
    return Fetch(request, FetchControl{1, {}});  // a short time-out: no minute for the silent site
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    RunTrace trace;
    RunOptions options;
    options.trace = &trace;
    RunContext run(network, options, 1);
    std::string url = c.url;
    run.FetchUtf8(url, "count");
    const TraceFacts facts = trace.Facts();
    EXPECT_EQ(facts.countRequestFailure, c.failure);
    EXPECT_EQ(DecideVerdict(facts), Verdict::Network);
    ASSERT_EQ(trace.Lines().size(), 1u);
    EXPECT_EQ(trace.Lines()[0].rfind(std::string("request (count): GET ") + c.line + ", ", 0), 0u)
        << trace.Lines()[0];
  }
  EXPECT_EQ(plain.RequestCount(), 0);  // the TLS hello is no HTTP request
}

// A run of a thousand pages keeps its first and last lines, counts the rest, and decides
// from facts that count every page.
TEST(RunVerdict, TheTraceOfALongRunIsBoundedAndItsFactsWhole) {
  // Every result page brings hits of its own (page 1 is also the count page).
  const std::vector<testkit::TorrentBHit> hits = TorrentBEmulator::NumberedHits(10000);
  std::atomic<int> answered{0};
  RecordingSurface surface;
  surface.SetKeyword(Gbk("电影"));
  RunTrace trace;
  RunOptions options;
  options.trace = &trace;
  surface.Run(
      DescriptionOfSource(
          "bt2",
          [&](const FetchRequest&, const FetchControl&) {
            const auto page = static_cast<std::size_t>(std::max(0, answered++ - 1));
            const auto first = hits.begin() + static_cast<std::ptrdiff_t>(page * 10);
            return BodyOnly(Gbk(TorrentBEmulator::ResultPage("10000", {first, first + 10})));
          }),
      options);

  EXPECT_EQ(surface.Results().RowCount(), 10000);
  const TraceFacts facts = trace.Facts();
  EXPECT_EQ(facts.requests, 1001);
  EXPECT_EQ(facts.rows, 10000);
  const std::vector<std::string> lines = trace.Lines();
  ASSERT_EQ(lines.size(), RunTrace::kHeadLines + 1 + RunTrace::kTailLines);
  EXPECT_EQ(lines.front().rfind("request (count): GET", 0), 0u) << lines.front();
  EXPECT_EQ(lines[RunTrace::kHeadLines],
            "... " + std::to_string(trace.LinesRecorded() - 600) + " lines left out ...");
  EXPECT_EQ(lines[lines.size() - 2], "page 1000: 10 rows");
  EXPECT_EQ(lines.back(), "results end: the count's 1000 pages were asked for");
  ASSERT_TRUE(surface.Outcome().has_value());
  EXPECT_EQ(surface.Outcome()->verdict, Verdict::Ok);
}

// Offsets are bytes into the text each step receives; the right marker is looked for after
// the left one only.
TEST(RunVerdict, StepMarkersAreFoundAtTheirByteOrMissing) {
  const std::vector<TextStep> steps{
      {TextStep::Kind::Delete, " ", ""},
      {TextStep::Kind::Between, "<L>", "<R>"},
      {TextStep::Kind::AfterLast, "-", ""},
  };
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"ab <R> <L>x-y-z<R>",
       {"p: region marker \"<L>\" found at byte 5", "p: region marker \"<R>\" found at byte 13",
        "p: region marker \"-\" found at byte 3"}},
      {"ab<l>cd",
       {"p: region marker \"<L>\" found at byte 2", "p: region marker \"<R>\" missing",
        "p: region marker \"-\" missing"}},
      {"<R>", {"p: region marker \"<L>\" missing", "p: region marker \"-\" missing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RunTrace trace;
    const StepTrace where{trace, "p", RunTrace::MarkerRole::Region};
    ApplySteps(c.text, steps, &where);
    EXPECT_EQ(trace.Lines(), c.lines);
  }
}

// The same verdicts from a GBK site (markers and pages in GBK) and from the web search,
// whose site is the chosen cloud-drive site.
TEST(RunVerdict, GbkAndWebSourcesReadTheirOwnMarkers) {
  {
    testkit::ShareSearchEmulator share;
    share.PointHostVariables();
    RecordingSurface surface;
    surface.SetKeyword(Gbk("资料"));
    for (const auto& [fault, verdict] : {std::pair{SiteFault::NoResultsPage, Verdict::NoResults},
                                         std::pair{SiteFault::CaptchaPage, Verdict::Blocked}}) {
      share.ServeFault(fault);
      ASSERT_TRUE(surface.Run("share"));
      EXPECT_EQ(VerdictCode(surface.Outcome()->verdict), VerdictCode(verdict));
    }
  }
  WebSearchEmulator web;
  web.PointHostVariable();
  RecordingSurface surface;
  surface.SetKeyword(Gbk("资料"));
  surface.SetSite("pan.baidu.com");
  for (const auto& [fault, verdict] : {std::pair{SiteFault::NoResultsPage, Verdict::NoResults},
                                       std::pair{SiteFault::CaptchaPage, Verdict::Blocked}}) {
    web.ServeFault(fault);
    ASSERT_TRUE(surface.Run("web"));
    EXPECT_EQ(VerdictCode(surface.Outcome()->verdict), VerdictCode(verdict));
    EXPECT_NE(surface.Outcome()->trace.find(fault == SiteFault::CaptchaPage ? "blocked marker"
                                                                            : "no-results marker"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace brisca
