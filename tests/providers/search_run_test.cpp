// The run skeleton on its own, with a source whose pages come from memory: the order of
// everything a run shows, the stop tests, the end-of-search report.
#include "providers/search_run.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "providers/search_texts.h"
#include "support/one_at_a_time.h"
#include "support/recording_surface.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testkit::RecordingSurface;
using testkit::SurfaceEvent;

// A source with `pages[i]` on result page i + 1 and `countText` on its count page.
struct MemorySource {
  std::string countText;
  std::vector<std::vector<PageEntry>> pages;
  std::vector<int> fetched;                     // result pages asked for, in order
  std::function<void(int page)> onPageFetched;  // e.g. press Stop
  bool perRow = false;
  bool positionFirst = false;
  std::vector<int> failed{};  // result pages that get no answer
  int maxPages = 0;
  bool rowsMakeRequests = false;

  SourceDescription Describe() {
    SourceDescription source;
    source.pacing.count = 0;
    source.pacing.page = 1;
    source.pacing.row = 2;
    source.pacing.rowDone = 3;
    source.stopTestPerRow = perRow;
    source.pacing.positionBeforeStatus = positionFirst;
    source.maxPages = maxPages;
    source.rowsMakeRequests = rowsMakeRequests;
    source.fetchCountPage = [](const RunRequest&, RunContext&) {
      return std::string("count page");
    };
    source.countText = [this](std::string_view, RunContext&) { return countText; };
    source.fetchResultPage = [this](const RunRequest&, int page, RunContext&,
                                    const StopPredicate&) {
      fetched.push_back(page);
      if (onPageFetched) onPageFetched(page);
      const bool lost = std::find(failed.begin(), failed.end(), page) != failed.end();
      return FetchedPage{lost ? "0" : std::to_string(page), {}, !lost};
    };
    source.pageEntries = [this](const FetchedPage& page, int, PageMatchers&, RunContext&) {
      const int number = std::stoi(page.body);
      const std::size_t index = static_cast<std::size_t>(number) - 1;
      return number > 0 && index < pages.size() ? pages[index] : std::vector<PageEntry>{};
    };
    source.rowTitle = [](const PageEntry& entry) -> std::optional<std::string> {
      if (entry.title == "-") return std::nullopt;
      return entry.title;
    };
    source.rowAddress = [](const PageEntry& entry, int, RunContext&) { return entry.link; };
    return source;
  }
};

std::vector<PageEntry> Entries(int first, int count) {
  std::vector<PageEntry> entries;
  for (int k = first; k < first + count; ++k) {
    entries.push_back({"t" + std::to_string(k), "l" + std::to_string(k)});
  }
  return entries;
}

// 25 hits on three pages: 10, 10 and 3 of them listed.
MemorySource ThreePages() {
  return MemorySource{"25", {Entries(1, 10), Entries(11, 10), Entries(21, 3)}, {}, {}};
}

std::string Status(int rows, std::string_view countText = "25") {
  return "status " + Utf8(RowStatusText(countText, rows));
}

TEST(SearchRun, ShowsEveryStepInOrder) {
  MemorySource memory{"2", {Entries(1, 2)}, {}, {}};
  RecordingSurface surface;
  surface.Run(memory.Describe());

  EXPECT_THAT(
      testkit::Describe(surface.Events()),
      ElementsAre("list cleared", "position 0", "disabled", "caption 搜索中", "maximum 2",
                  "caption 搜索中.",  // page 1
                  "row 0 1 | t1 | l1", "caption 搜索中..", Status(1, "2"), "position 1",
                  "caption 搜索中...", "row 1 2 | t2 | l2", "caption 搜索中..", Status(2, "2"),
                  "position 2", "caption 搜索中...", "status " + Utf8(FinishedSummary("2", 2, 0)),
                  "caption 搜索/回车", "enabled", "position 2"));
}

TEST(SearchRun, GoesThroughEveryPageAndReportsTheFilteredHits) {
  MemorySource memory = ThreePages();
  RecordingSurface surface;
  surface.Run(memory.Describe());

  EXPECT_THAT(memory.fetched, ElementsAre(1, 2, 3));
  ASSERT_EQ(surface.Results().RowCount(), 23);
  const std::vector<ResultRow> rows = surface.Results().Snapshot();
  for (int i = 0; i < 23; ++i) {
    EXPECT_EQ(rows[i].number(), std::to_string(i + 1));
    EXPECT_EQ(rows[i].title(), "t" + std::to_string(i + 1));
    EXPECT_EQ(rows[i].address(), "l" + std::to_string(i + 1));
  }
  EXPECT_EQ(surface.LastStatus(), FinishedSummary("25", 23, 2));
  EXPECT_TRUE(surface.Failures().empty());
  EXPECT_TRUE(surface.SearchEnabled());
  EXPECT_EQ(surface.ProgressPositionNow(), 25);
  EXPECT_EQ(surface.StopTests(), 3 + 1);  // once a page, once in the report
}

TEST(SearchRun, MoreRowsThanTheCountGiveANegativeDifference) {
  MemorySource memory{"1", {Entries(1, 3)}, {}, {}};
  RecordingSurface surface;
  surface.Run(memory.Describe());
  EXPECT_EQ(surface.LastStatus(), FinishedSummary("1", 3, -2));
}

TEST(SearchRun, AnEmptyOrUnreadableCountMakesNoPageRequest) {
  for (const std::string countText : {"", "0", "\xD4\xBC 25"}) {
    MemorySource memory{countText, {Entries(1, 3)}, {}, {}};
    RecordingSurface surface;
    surface.Run(memory.Describe());
    const std::string shown = countText.empty() ? "0" : countText;
    EXPECT_TRUE(memory.fetched.empty()) << countText;
    EXPECT_THAT(surface.Statuses(), ElementsAre(FinishedSummary(shown, 0, 0)));
    EXPECT_THAT(surface.Failures(), ElementsAre(FailureMessageText()));
    EXPECT_THAT(testkit::Describe(surface.EventsOf(SurfaceEvent::Kind::ProgressMaximum)),
                ElementsAre("maximum 0"));
    EXPECT_TRUE(surface.SearchEnabled());
  }
}

TEST(SearchRun, TheCountIsShownAsTheSiteWroteIt) {
  MemorySource memory{"1,234", {}, {}, {}};
  RecordingSurface surface;
  RunOptions options;
  options.parallel = 1;  // nothing asked for ahead
  surface.Run(memory.Describe(), options);
  // No page has entries: the first, empty, ends the results (the count makes 124 pages).
  EXPECT_EQ(memory.fetched.size(), 1u);
  EXPECT_EQ(surface.ProgressMaximum(), 1234);
  EXPECT_EQ(surface.LastStatus(), FinishedSummary("1,234", 0, 1234));
}

// Where the results end: a page answered with no entry the run has not listed ends them
// (an empty page, the last page served again); a page without an answer does not; a source's
// max_pages bounds them. The same one request at a time, ahead, and with rows side by side.
TEST(SearchRun, TheResultsEndAtAPageThatBringsNothingNew) {
  struct EndCase {
    const char* what;
    std::vector<std::vector<PageEntry>> pages;
    std::vector<int> failed;
    int maxPages;
    std::vector<int> fetched;
    int rows;
  };
  const std::vector<EndCase> cases = {
      {"the pages run dry after 12 rows", {Entries(1, 10), Entries(11, 2)}, {}, 0, {1, 2, 3}, 12},
      {"the last page served again",
       {Entries(1, 10), Entries(11, 10), Entries(11, 10), Entries(21, 10)},
       {},
       0,
       {1, 2, 3},
       20},
      {"a page partly new is listed whole",
       {Entries(1, 10), Entries(6, 10), {}},
       {},
       0,
       {1, 2, 3},
       20},
      {"a lost page does not end them",
       {Entries(1, 10), {}, Entries(21, 5)},
       {2},
       0,
       {1, 2, 3, 4},
       15},
      {"max_pages", {Entries(1, 10), Entries(11, 10), Entries(21, 10)}, {}, 2, {1, 2}, 20},
  };
  for (const EndCase& c : cases) {
    for (const int parallel : {1, 4}) {
      for (const bool sideBySide : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(parallel) +
                     (sideBySide ? " side by side" : ""));
        MemorySource memory{"1,005", c.pages, {}, {}};
        memory.failed = c.failed;
        memory.maxPages = c.maxPages;
        memory.rowsMakeRequests = sideBySide;
        RecordingSurface surface;
        RunTrace trace;
        RunOptions options;
        options.parallel = parallel;
        options.trace = &trace;
        surface.Run(memory.Describe(), options);
        // Ahead, a list-page source may have asked for the page after the one that ended the
        // results, before it read that one; that page is given up unseen.
        std::vector<int> fetched = memory.fetched;
        if (parallel > 1 && !sideBySide && c.maxPages == 0 && fetched.size() > c.fetched.size()) {
          EXPECT_EQ(fetched.back(), c.fetched.back() + 1);
          fetched.pop_back();
        }
        EXPECT_EQ(fetched, c.fetched);
        EXPECT_EQ(surface.Results().RowCount(), c.rows);
        // The summary stays count-based; the trace says why the run ended.
        EXPECT_EQ(surface.LastStatus(), FinishedSummary("1,005", c.rows, 1005 - c.rows));
        const std::string why = c.maxPages > 0 ? "results end: the most pages the source asks for"
                                               : "results end: page ";
        EXPECT_NE(trace.Text().find(why), std::string::npos) << trace.Text();
      }
    }
  }
}

TEST(SearchRun, ARowWithoutTitleKeepsOnlyItsNumber) {
  MemorySource memory{"2", {{{"-", "lost"}, {"t2", "l2"}}}, {}, {}};
  RecordingSurface surface;
  surface.Run(memory.Describe());
  const std::vector<ResultRow> rows = surface.Results().Snapshot();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].cells, (std::array<std::string, 3>{"1", "", ""}));
  EXPECT_EQ(rows[1].cells, (std::array<std::string, 3>{"2", "t2", "l2"}));
  EXPECT_EQ(surface.Statuses()[0], RowStatusText("2", 1));
}

TEST(SearchRun, ClearsTheListOfTheLastRun) {
  MemorySource memory{"1", {Entries(1, 1)}, {}, {}};
  RecordingSurface surface;
  surface.Results().AppendEmptyRow();
  surface.Results().AppendEmptyRow();
  surface.Run(memory.Describe());
  ASSERT_EQ(surface.Results().RowCount(), 1);
  EXPECT_EQ(surface.Results().Cell(0, 0), "1");
}

TEST(SearchRun, StopFoundAfterAPageEndsTheRunBeforeThatPageIsRead) {
  MemorySource memory = ThreePages();
  RecordingSurface surface;
  memory.onPageFetched = [&](int page) {
    if (page == 2) surface.RequestStop();
  };
  surface.Run(memory.Describe());

  EXPECT_THAT(memory.fetched, ElementsAre(1, 2));
  EXPECT_EQ(surface.Results().RowCount(), 10);
  EXPECT_EQ(surface.LastStatus(), StoppedSummary("25", 10, 15));
  EXPECT_FALSE(surface.StopPending());
  const std::vector<std::string> events = testkit::Describe(surface.Events());
  const std::vector<std::string> tail(events.end() - 9, events.end());
  // The run clears the stop it acted on before it tells its end.
  EXPECT_THAT(tail, ElementsAre("caption 搜索中.",  // page 2 came back
                                "stop cleared", "caption 搜索/回车", "enabled",
                                "position 25",  // stop found
                                "status " + Utf8(StoppedSummary("25", 10, 15)), "caption 搜索/回车",
                                "enabled", "position 25"));
  EXPECT_TRUE(surface.Failures().empty());
}

TEST(SearchRun, AStopThatEmptiesTheListStillShowsTheFailureMessage) {
  MemorySource memory = ThreePages();
  RecordingSurface surface;
  memory.onPageFetched = [&](int) { surface.RequestStop(); };
  surface.Run(memory.Describe());
  EXPECT_EQ(surface.LastStatus(), StoppedSummary("25", 0, 25));
  EXPECT_THAT(surface.Failures(), ElementsAre(FailureMessageText()));
}

TEST(SearchRun, PerRowStopTestsEndBothLoopsAfterTheRow) {
  MemorySource memory = ThreePages();
  memory.perRow = true;
  RecordingSurface surface;
  surface.SetEventHook([&](const SurfaceEvent& event) {
    if (event.kind == SurfaceEvent::Kind::Status && event.text == RowStatusText("25", 3)) {
      surface.RequestStop();
    }
  });
  // One request at a time: side by side, page 2 is on its way while page 1's rows are shown.
  surface.Run(memory.Describe(), testkit::OneAtATime());
  EXPECT_THAT(memory.fetched, ElementsAre(1));
  EXPECT_EQ(surface.Results().RowCount(), 3);
  EXPECT_EQ(surface.Results().Cell(2, 2), "l3");  // the row was completed
  EXPECT_EQ(surface.LastStatus(), StoppedSummary("25", 3, 22));
  EXPECT_FALSE(surface.StopPending());
}

TEST(SearchRun, StopTestsFollowTheSourcesPoints) {
  MemorySource perPage = ThreePages();
  RecordingSurface pageSurface;
  pageSurface.Run(perPage.Describe());
  EXPECT_EQ(pageSurface.StopTests(), 3 + 1);

  MemorySource perRow = ThreePages();
  perRow.perRow = true;
  RecordingSurface rowSurface;
  rowSurface.Run(perRow.Describe());
  EXPECT_EQ(rowSurface.StopTests(), 3 + 23 + 1);
}

TEST(SearchRun, PositionBeforeStatusWhenTheSourceSaysSo) {
  MemorySource memory{"1", {Entries(1, 1)}, {}, {}};
  memory.positionFirst = true;
  RecordingSurface surface;
  surface.Run(memory.Describe());
  const std::vector<std::string> events = testkit::Describe(surface.Events());
  const auto status = std::find(events.begin(), events.end(), Status(1, "1"));
  ASSERT_NE(status, events.end());
  EXPECT_EQ(*(status - 1), "position 1");
  EXPECT_EQ(*(status + 1), "caption 搜索中...");
}

TEST(SearchRun, AStopAfterTheLastTestIsReportedAndCleared) {
  MemorySource memory{"2", {Entries(1, 2)}, {}, {}};
  RecordingSurface surface;
  surface.SetEventHook([&](const SurfaceEvent& event) {
    if (event.kind == SurfaceEvent::Kind::Status && event.text == RowStatusText("2", 2)) {
      surface.RequestStop();
    }
  });
  surface.Run(memory.Describe());
  EXPECT_EQ(surface.Results().RowCount(), 2);
  EXPECT_EQ(surface.LastStatus(), StoppedSummary("2", 2, 0));
  EXPECT_FALSE(surface.StopPending());
}

TEST(SearchRun, AStoppedRunLeavesNoStopRequestForTheNext) {
  MemorySource memory = ThreePages();
  RecordingSurface surface;
  memory.onPageFetched = [&](int page) {
    if (page == 1) surface.RequestStop();
  };
  surface.Run(memory.Describe());
  ASSERT_EQ(surface.LastStatus(), StoppedSummary("25", 0, 25));

  memory.onPageFetched = nullptr;
  memory.fetched.clear();
  surface.ClearEvents();
  surface.Run(memory.Describe());
  EXPECT_THAT(memory.fetched, ElementsAre(1, 2, 3));
  EXPECT_EQ(surface.LastStatus(), FinishedSummary("25", 23, 2));
}

TEST(SearchRun, AStopPendingWhenTheRunStartsEndsItAtTheFirstTest) {
  // Clearing a request left over from before the run is the window's business; the run acts
  // on whatever it finds.
  MemorySource memory = ThreePages();
  RecordingSurface surface;
  surface.RequestStop();
  surface.Run(memory.Describe());
  EXPECT_THAT(memory.fetched, ElementsAre(1));
  EXPECT_EQ(surface.Results().RowCount(), 0);
  EXPECT_EQ(surface.LastStatus(), StoppedSummary("25", 0, 25));
  EXPECT_FALSE(surface.StopPending());
}

// The matchers keep the last region in the engine's form for a page read again the same way;
// a region that differs, even in one byte or only in its length, is read afresh.
TEST(MatchEntries, ARegionReadAgainOrChangedGivesItsOwnEntries) {
  const std::string pattern = "<b>(.*?)</b>";
  const std::string a = Gbk("<b>一</b><b>二</b>");
  const std::string b = Gbk("<b>一</b><b>三</b>");
  const std::string longer = a + Gbk("<b>四</b>");
  PageMatchers matchers;
  const auto titles = [&](std::string region) {
    std::vector<std::string> texts;
    for (const PageEntry& entry : MatchEntries(matchers, pattern, pattern, std::move(region))) {
      texts.push_back(Utf8(entry.title));
      EXPECT_EQ(entry.title, entry.link);
    }
    return texts;
  };
  EXPECT_THAT(titles(a), ElementsAre("一", "二"));
  EXPECT_THAT(titles(a), ElementsAre("一", "二"));
  EXPECT_THAT(titles(b), ElementsAre("一", "三"));
  EXPECT_THAT(titles(longer), ElementsAre("一", "二", "四"));
  EXPECT_THAT(titles(a), ElementsAre("一", "二"));
  // A text's end at its first zero byte holds for the kept region too.
  EXPECT_THAT(titles(a + std::string("\0", 1) + "<b>x</b>"), ElementsAre("一", "二"));
}

}  // namespace
}  // namespace brisca

namespace brisca {
namespace {

TEST(SearchRun, ARowReadyCarriesTheFieldsItsEntryRead) {
  PageEntry withFields{.title = "t1", .link = "l1", .size = "1 MB", .date = "2026-01-02"};
  MemorySource memory{"2", {{withFields, PageEntry{.title = "t2", .link = "l2"}}}, {}, {}};
  RecordingSurface surface;
  surface.Run(memory.Describe());
  std::vector<RunRow> rows;
  for (const RunEvent& event : surface.RunEvents()) {
    if (const auto* ready = std::get_if<RowReady>(&event)) rows.push_back(ready->row);
  }
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].fields.size, std::optional<std::string>("1 MB"));
  EXPECT_EQ(rows[0].fields.date, std::optional<std::string>("2026-01-02"));
  EXPECT_FALSE(rows[0].fields.code);
  EXPECT_FALSE(rows[1].fields.size || rows[1].fields.date || rows[1].fields.code);
  EXPECT_EQ(rows[1].number, 2);
  EXPECT_EQ(rows[1].sourceId, "test");
}

}  // namespace
}  // namespace brisca
