// A UTF-8 result page read as it came, against the same page converted to GBK first: which
// steps may run on UTF-8, the same entries and trace lines for pages of both layouts and for a
// page without entries, and whole runs through the network the same both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "http/web_fetch.h"
#include "providers/page_layouts.h"
#include "providers/source_interpreter.h"
#include "providers/source_registry.h"
#include "providers/utf8_reading.h"
#include "support/recording_surface.h"
#include "support/trace_lines.h"
#include "support/web_search_emulator.h"
#include "support/web_today_page.h"
#include "text/encodings.h"
#include "text/gbk.h"
#include "text/gbk_table.h"

namespace brisca {
namespace {

using testkit::RecordingSurface;
using testkit::WebHit;
using testkit::WebSearchEmulator;

TextStep Step(TextStep::Kind kind, const char* text, const char* with = "") {
  return {kind, Gbk(text), Gbk(with)};
}

TEST(Utf8Steps, OnlyStepsThatFindTheSameCharactersInUtf8) {
  using Kind = TextStep::Kind;
  struct Case {
    TextStep step;
    bool onUtf8;
  };
  const Case cases[] = {
      {Step(Kind::Delete, "</strong>"), true},
      {Step(Kind::Replace, ":", "："), true},
      {Step(Kind::Between, "仅中文", " 条结果"), true},
      {Step(Kind::AfterLast, "sb_count\">"), true},
      {Step(Kind::StopIfEmpty, ""), true},
      // 丄 is GBK 81 41: the GBK search, ignoring case, also takes 81 61 for it.
      {Step(Kind::Between, "丄", "x"), false},
      {Step(Kind::Delete, "丄"), true},     // exact case: no folding
      {{Kind::Delete, "\x81", ""}, false},  // a lead byte alone reads back as "?"
      {Step(Kind::PercentDecodeUtf8, ""), false},
      {Step(Kind::PercentDecodeBytes, ""), false},
      {Step(Kind::HtmlText, ""), false},
      {Step(Kind::UnwrapRedirect, "u", "a1"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AnsiToUtf8(c.step.text));
    const std::optional<std::vector<TextStep>> utf8 = Utf8StepsOf({c.step});
    ASSERT_EQ(utf8.has_value(), c.onUtf8);
    if (!utf8) continue;
    ASSERT_EQ(utf8->size(), 1u);
    EXPECT_EQ((*utf8)[0].kind, c.step.kind);
    EXPECT_EQ((*utf8)[0].text, AnsiToUtf8(c.step.text));
    EXPECT_EQ((*utf8)[0].with, AnsiToUtf8(c.step.with));
  }
  // One step that cannot run there keeps them all on GBK.
  EXPECT_FALSE(Utf8StepsOf({Step(Kind::Delete, "a"), Step(Kind::HtmlText, "")}));
}

struct Reading {
  std::vector<PageEntry> entries;
  std::vector<std::string> trace;
};

Reading Read(const SourceDefinition& definition, const PageText& page) {
  PageMatchers matchers;
  RunTrace trace;
  Reading reading;
  reading.entries = PageEntriesOf(definition, page, matchers, &trace, 3, "http://example.com/");
  reading.trace = trace.Lines();
  return reading;
}

void ExpectSameReading(const Reading& read, const Reading& expected) {
  ASSERT_EQ(read.entries.size(), expected.entries.size());
  for (std::size_t i = 0; i < read.entries.size(); ++i) {
    EXPECT_EQ(read.entries[i].title, expected.entries[i].title) << i;
    EXPECT_EQ(read.entries[i].link, expected.entries[i].link) << i;
    EXPECT_EQ(read.entries[i].layout, expected.entries[i].layout) << i;
    EXPECT_EQ(read.entries[i].markup, expected.entries[i].markup) << i;
  }
  EXPECT_EQ(read.trace, expected.trace);
}

std::vector<WebHit> Hits() {
  return {
      {"百度云网盘-分享无限制_<strong>测试</strong>资料1.rar", "http://pan.baidu.com/s/%E6%B5%8B1"},
      {"全角：空格　标点，「引号」KIT kit", "http://pan.baidu.com/s/2?pwd=Ab&amp;x=1"},
      {"丄乣 ABC <em>abc</em> · ‰", "http://pan.baidu.com/s/3"},
      {"", "http://pan.baidu.com/s/4"},
  };
}

TEST(Utf8PageReading, TheSameEntriesAndTraceAsTheGbkPage) {
  SourceDefinition web = *Sources().Find("web");
  SourceDefinition prepared = web;
  PrepareUtf8Reading(prepared);
  ASSERT_TRUE(prepared.layouts[0].pageStepsUtf8 && prepared.layouts[0].countStepsUtf8);
  const std::vector<std::string> pages = {
      WebSearchEmulator::Page("1,000", Hits(), 500),
      testkit::TodayPage("208,000 条结果", Hits(), {}),
      testkit::TodayPage("About 8,230 results", Hits(), {.english = true, .boxes = true}),
      testkit::TodayPage("208,000 条结果", Hits(), {.plainTitleLinks = true}),
      WebSearchEmulator::NoResultsHtml(),
      "",
  };
  for (const std::string& page : pages) {
    SCOPED_TRACE(page.substr(0, 300));
    std::size_t gbkBytes = 0;
    ASSERT_TRUE(Utf8ReadsAsGbk(page, gbkBytes));
    const std::string gbk = Utf8ToAnsi(page);
    const Reading expected = Read(web, PageText::OfGbk(gbk));
    ExpectSameReading(Read(prepared, PageText::OfUtf8(page, gbkBytes)), expected);
    // Without UTF-8 steps the steps run on the GBK form, made from the page as needed.
    ExpectSameReading(Read(web, PageText::OfUtf8(page, gbkBytes)), expected);
  }
}

// The network as the program has it, and one that hands every page over converted already,
// so that the run reads the GBK form.
PageFetcher ConvertingFetcher() {
  return [](const FetchRequest& request, const FetchControl& control) {
    FetchResult result = Fetch(request, control);
    DecodeBody(result);
    return result;
  };
}

struct Seen {
  std::vector<std::string> rows;
  std::vector<std::string> statuses;
  std::vector<std::string> trace;
  std::vector<std::string> saved;
};

Seen RunOnce(PageFetcher fetch) {
  RecordingSurface surface;
  surface.SetKeyword(Gbk("测试"));
  surface.SetSite("pan.baidu.com");
  RunTrace trace;
  Seen seen;
  std::mutex saved;
  RunOptions options;
  options.trace = &trace;
  options.onResponse = [&](const TracedRequest& request, std::string_view body) {
    std::lock_guard lock(saved);
    seen.saved.push_back(request.purpose + ": " + std::string(body));
  };
  surface.Run(DescribeSource(*Sources().Find("web"), std::move(fetch)), options);
  for (const ResultRow& row : surface.Results().Snapshot()) {
    seen.rows.push_back(row.number() + " " + row.title() + " | " + row.address());
  }
  seen.statuses = surface.Statuses();
  seen.trace = testkit::ComparableLines(trace);
  std::sort(seen.saved.begin(), seen.saved.end());
  return seen;
}

// Pages of both layouts, the last one short. A title holding a character GBK lacks, or the
// euro sign before a tag (GBK's one byte 0x80, which the GBK search pairs with the "<"), makes
// its page read in GBK whichever way it came: the same rows all the same.
TEST(Utf8PageReading, AWholeRunShowsTheSameAsOneReadingGbk) {
  const std::string odd[] = {"", "\xF0\x9F\x98\x80", "€"};
  for (const bool today : {false, true}) {
    for (const std::string& character : odd) {
      SCOPED_TRACE(std::string(today ? "today's layout" : "the first layout") + " " + character);
      WebSearchEmulator web;
      web.PointHostVariable();
      std::vector<WebHit> hits = WebSearchEmulator::NumberedHits(23);
      hits[4].title = Hits()[1].title;
      hits[7].title = Hits()[2].title;
      hits[12].title = "表情 " + character + "<strong>资料</strong>";
      web.SetHits(hits);
      web.SetCountText("1,000");
      web.SetCaptionCharacters(200);
      if (today) web.ServeTodayLayout({});
      const Seen expected = RunOnce(ConvertingFetcher());
      const Seen seen = RunOnce(NetworkFetcher());
      ASSERT_EQ(seen.rows.size(), 23u);
      EXPECT_EQ(seen.rows, expected.rows);
      EXPECT_EQ(seen.statuses, expected.statuses);
      EXPECT_EQ(seen.trace, expected.trace);
      EXPECT_EQ(seen.saved, expected.saved);
      // GBK has no emoji: its title shows the converter's "?".
      EXPECT_EQ(seen.rows[12].find('?') != std::string::npos, character.size() == 4)
          << seen.rows[12];
    }
  }
}

}  // namespace
}  // namespace brisca
