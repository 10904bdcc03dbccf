// CPU per result page of about 190 KB in the web source's two forms: today's layout read by
// the parser (libxml2, XPath), after its first layout (the markers and patterns) has found
// nothing on it, next to the marker form on a page of the layout it was written for. Both
// include each row's title and link steps; the marker form's page also as it came, in UTF-8.
// Goal: at most 2 ms a page parsed.
#include <benchmark/benchmark.h>

#include "providers/source_interpreter.h"
#include "providers/source_registry.h"
#include "support/web_search_emulator.h"
#include "support/web_today_page.h"
#include "text/encodings.h"
#include "text/gbk_table.h"

namespace {

using namespace brisca;
using namespace brisca::testkit;

constexpr std::size_t kPageBytes = 190 * 1024;

// Ten results among the boxes that are no result, padded with script text to the size of a
// real page (most of which is scripts and styles).
std::string TodayPageOfSize() {
  std::vector<WebHit> hits;
  for (int k = 1; k <= 10; ++k) {
    hits.push_back({"<strong>测试</strong> 资料" + std::to_string(k) + " &amp; 合集",
                    "https://pan.baidu.com/s/1abc" + std::to_string(k)});
  }
  std::string page = TodayPage("208,000 条结果", hits, {false, true});
  std::string script = "<script>var _w={";
  while (page.size() + script.size() < kPageBytes)
    script += "k" + std::to_string(script.size()) + ":1,";
  script += "};</script>";
  page.insert(page.find("</head>"), script);
  return page;
}

std::string MarkerPageOfSize() {
  const std::vector<WebHit> hits = WebSearchEmulator::NumberedHits(10);
  const std::size_t bare = WebSearchEmulator::Page("1,234", hits, 0).size();
  return WebSearchEmulator::Page("1,234", hits, (kPageBytes - bare) / (10 * 3));
}

void RunPage(benchmark::State& state, const std::string& page) {
  const SourceDefinition& web = *Sources().Find("web");
  const std::string body = Utf8ToAnsi(page);
  PageMatchers matchers;
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    for (const PageEntry& entry :
         PageEntriesOf(web, body, matchers, nullptr, 1, "https://cn.bing.com/search?q=x")) {
      benchmark::DoNotOptimize(RowTitleOf(web, entry));
      ++rows;
    }
  }
  state.counters["page_kb"] = static_cast<double>(page.size()) / 1024.0;
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_ParsedPage(benchmark::State& state) {
  RunPage(state, TodayPageOfSize());
}
BENCHMARK(BM_ParsedPage)->Unit(benchmark::kMicrosecond);

void BM_MarkerPage(benchmark::State& state) {
  RunPage(state, MarkerPageOfSize());
}
BENCHMARK(BM_MarkerPage)->Unit(benchmark::kMicrosecond);

// The marker form's page read in UTF-8 as it came, with its layouts' UTF-8 steps, against the
// same page in GBK above.
void BM_MarkerPageAsItCame(benchmark::State& state) {
  SourceDefinition web = *Sources().Find("web");
  PrepareUtf8Reading(web);
  const std::string page = MarkerPageOfSize();
  std::size_t gbkBytes = 0;
  if (!Utf8ReadsAsGbk(page, gbkBytes)) state.SkipWithError("the page does not read as GBK");
  PageMatchers matchers;
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    for (const PageEntry& entry : PageEntriesOf(web, PageText::OfUtf8(page, gbkBytes), matchers,
                                                nullptr, 1, "https://cn.bing.com/search?q=x")) {
      benchmark::DoNotOptimize(RowTitleOf(web, entry));
      ++rows;
    }
  }
  state.counters["page_kb"] = static_cast<double>(page.size()) / 1024.0;
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_MarkerPageAsItCame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
