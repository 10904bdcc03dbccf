// One result page through each source's page steps, as the interpreter runs its built-in
// definition: the decoding WebFetch does for the site's pages, the blank and tag deletions,
// the two patterns, and each row's title and address. The page is about 200 KB and holds 50
// entries. Goal: under 1 ms a page. Also: torrent A's page through the compiled steps the
// source had before it became a definition (the reference the interpreter is held to,
// within 10 %), and loading every definition as the programs do at start (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <functional>

#include "providers/source_interpreter.h"
#include "providers/source_registry.h"
#include "providers/text_cleaners.h"
#include "support/share_search_emulator.h"
#include "support/torrent_a_emulator.h"
#include "support/torrent_b_emulator.h"
#include "support/web_search_emulator.h"
#include "text/encodings.h"
#include "text/gbk.h"
#include "text/text_search.h"

namespace {

using namespace brisca;
using namespace brisca::testkit;

const SourceDefinition& Defined(std::string_view id) {
  return *Sources().Find(id);
}

// REFERENCE ONLY: torrent A's result-page step as it was compiled in before the sources
// became definitions, kept here as the baseline of BM_TorrentAPageCompiled.
std::vector<PageEntry> CompiledTorrentAPageEntries(std::string_view page, PageMatchers& matchers) {
  static const std::string regionStart = Gbk("精确搜索");
  static const std::string regionEnd = Gbk("本站不承担任");
  return MatchEntries(matchers, "title=\"(.*?)\"target=", "\"><ahref=\"(.*?)\"",
                      TextBetween(DeleteSpaces(page), regionStart, regionEnd));
}

constexpr std::size_t kPageBytes = 200 * 1024;
constexpr int kEntries = 50;

// Pads the entries' filler text until the page is about kPageBytes long.
std::string PageOfSize(const std::function<std::string(std::size_t filler)>& build,
                       std::size_t bytesPerCharacter) {
  const std::size_t bare = build(0).size();
  const std::size_t filler = (kPageBytes - bare) / (kEntries * bytesPerCharacter);
  return build(filler);
}

void Report(benchmark::State& state, const std::string& page, std::size_t rows) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
  state.counters["page_kb"] = static_cast<double>(page.size()) / 1024.0;
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_WebSearchPage(benchmark::State& state) {
  const std::vector<WebHit> hits = WebSearchEmulator::NumberedHits(kEntries);
  const std::string page = PageOfSize(
      [&](std::size_t filler) { return WebSearchEmulator::Page("1,234", hits, filler); }, 3);
  const SourceDefinition& web = Defined("web");
  PageMatchers matchers;
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::string body = Utf8ToAnsi(page);
    rows = 0;
    for (const PageEntry& entry : PageEntriesOf(web, body, matchers)) {
      benchmark::DoNotOptimize(RowTitleOf(web, entry));
      benchmark::DoNotOptimize(ApplySteps(entry.link, web.layouts[0].linkSteps));
      ++rows;
    }
  }
  Report(state, page, rows);
}
BENCHMARK(BM_WebSearchPage)->Unit(benchmark::kMicrosecond);

void BM_ShareSearchPage(benchmark::State& state) {
  const std::vector<ShareHit> hits = ShareSearchEmulator::NumberedHits(kEntries);
  const std::string page = PageOfSize(
      [&](std::size_t filler) {
        return ShareSearchEmulator::ResultPage("资料", "1,234", hits, filler);
      },
      2);
  const SourceDefinition& share = Defined("share");
  PageMatchers matchers;
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = 0;  // the site's pages are GBK: used as they come
    for (const PageEntry& entry : PageEntriesOf(share, page, matchers)) {
      benchmark::DoNotOptimize(RowTitleOf(share, entry));
      benchmark::DoNotOptimize(ApplySteps(entry.link, share.layouts[0].linkSteps));
      ++rows;
    }
  }
  Report(state, page, rows);
}
BENCHMARK(BM_ShareSearchPage)->Unit(benchmark::kMicrosecond);

void BM_TorrentAPage(benchmark::State& state) {
  const std::vector<TorrentAHit> hits = TorrentAEmulator::NumberedHits(kEntries);
  const std::string page = PageOfSize(
      [&](std::size_t filler) { return TorrentAEmulator::ResultPage("1,234", hits, filler); }, 3);
  const SourceDefinition& torrent = Defined("bt1");
  PageMatchers matchers;
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::string body = Utf8ToAnsi(page);
    rows = 0;
    for (const PageEntry& entry : PageEntriesOf(torrent, body, matchers)) {
      benchmark::DoNotOptimize(RowTitleOf(torrent, entry));
      benchmark::DoNotOptimize("http://torrent.example" + entry.link);
      ++rows;
    }
  }
  Report(state, page, rows);
}
BENCHMARK(BM_TorrentAPage)->Unit(benchmark::kMicrosecond);

// The same page through the reference copy of the compiled step.
void BM_TorrentAPageCompiled(benchmark::State& state) {
  const std::vector<TorrentAHit> hits = TorrentAEmulator::NumberedHits(kEntries);
  const std::string page = PageOfSize(
      [&](std::size_t filler) { return TorrentAEmulator::ResultPage("1,234", hits, filler); }, 3);
  PageMatchers matchers;
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::string body = Utf8ToAnsi(page);
    rows = 0;
    for (const PageEntry& entry : CompiledTorrentAPageEntries(body, matchers)) {
      benchmark::DoNotOptimize(std::optional<std::string>(entry.title));
      benchmark::DoNotOptimize("http://torrent.example" + entry.link);
      ++rows;
    }
  }
  Report(state, page, rows);
}
BENCHMARK(BM_TorrentAPageCompiled)->Unit(benchmark::kMicrosecond);

// Every built-in definition parsed and checked, as at the start of either program.
void BM_LoadAllDefinitions(benchmark::State& state) {
  std::size_t sources = 0;
  for (auto _ : state) {
    const SourceRegistry registry = SourceRegistry::Load("");
    sources = registry.Loaded().size();
    benchmark::DoNotOptimize(registry.Sites().size());
  }
  state.counters["sources"] = static_cast<double>(sources);
}
BENCHMARK(BM_LoadAllDefinitions)->Unit(benchmark::kMicrosecond);

void BM_TorrentBPage(benchmark::State& state) {
  const std::vector<TorrentBHit> hits = TorrentBEmulator::NumberedHits(kEntries);
  const std::string page = PageOfSize(
      [&](std::size_t filler) { return TorrentBEmulator::ResultPage("1,234", hits, filler); }, 3);
  const SourceDefinition& torrent = Defined("bt2");
  PageMatchers matchers;
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::string body = Utf8ToAnsi(page);
    rows = 0;
    for (const PageEntry& entry : PageEntriesOf(torrent, body, matchers)) {
      benchmark::DoNotOptimize(RowTitleOf(torrent, entry));
      benchmark::DoNotOptimize(entry.link);
      ++rows;
    }
  }
  Report(state, page, rows);
}
BENCHMARK(BM_TorrentBPage)->Unit(benchmark::kMicrosecond);

// Where the web-search page's time goes, step by step.
enum class Step { Decode, StripTags, TitlePattern, LinkPattern, Rows, Entries };

void BM_WebSearchStep(benchmark::State& state) {
  const auto step = static_cast<Step>(state.range(0));
  const std::vector<WebHit> hits = WebSearchEmulator::NumberedHits(kEntries);
  const std::string page = PageOfSize(
      [&](std::size_t filler) { return WebSearchEmulator::Page("1,234", hits, filler); }, 3);
  const SourceDefinition& web = Defined("web");
  const std::string body = Utf8ToAnsi(page);
  const std::string stripped = StripStrongTags(body);
  PageMatchers matchers;
  const std::vector<PageEntry> entries = PageEntriesOf(web, body, matchers);
  for (auto _ : state) {
    switch (step) {
      case Step::Decode:
        benchmark::DoNotOptimize(Utf8ToAnsi(page));
        break;
      case Step::StripTags:
        benchmark::DoNotOptimize(StripStrongTags(body));
        break;
      case Step::TitlePattern:
        matchers.title.Execute(web.layouts[0].titlePattern, stripped);
        break;
      case Step::LinkPattern:
        matchers.link.Execute(web.layouts[0].linkPattern, stripped);
        break;
      case Step::Rows:
        for (const PageEntry& entry : entries) {
          benchmark::DoNotOptimize(RowTitleOf(web, entry));
          benchmark::DoNotOptimize(ApplySteps(entry.link, web.layouts[0].linkSteps));
        }
        break;
      case Step::Entries:
        benchmark::DoNotOptimize(PageEntriesOf(web, body, matchers));
        break;
    }
  }
  static const char* const kNames[] = {"decode",       "strip_tags", "title_pattern",
                                       "link_pattern", "rows",       "page_entries"};
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_WebSearchStep)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
