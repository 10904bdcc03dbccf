// One result page through each source's page steps: the decoding WebFetch does for the
// site's pages, the blank and tag deletions, the two patterns, and each row's title and
// address. The page is about 200 KB and holds 50 entries. Goal: under 1 ms a page.
#include <benchmark/benchmark.h>

#include <functional>

#include "providers/share_search_source.h"
#include "providers/text_cleaners.h"
#include "providers/torrent_a_source.h"
#include "providers/torrent_b_source.h"
#include "providers/web_search_source.h"
#include "support/share_search_emulator.h"
#include "support/torrent_a_emulator.h"
#include "support/torrent_b_emulator.h"
#include "support/web_search_emulator.h"
#include "text/encodings.h"

namespace {

using namespace brisca;
using namespace brisca::testkit;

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
  PageMatchers matchers;
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::string body = Utf8ToAnsi(page);
    rows = 0;
    for (const PageEntry& entry : WebSearchPageEntries(body, matchers)) {
      benchmark::DoNotOptimize(WebSearchRowTitle(entry));
      benchmark::DoNotOptimize(WebSearchRowAddress(entry));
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
  PageMatchers matchers;
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = 0;  // the site's pages are GBK: used as they come
    for (const PageEntry& entry : ShareSearchPageEntries(page, matchers)) {
      benchmark::DoNotOptimize(entry.title);
      benchmark::DoNotOptimize(ShareDetailAddress("share.example", entry.link));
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
  const std::string detail = TorrentAEmulator::DetailPage(hits[0], "magnet:?xt=urn:btih:");
  PageMatchers matchers;
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::string body = Utf8ToAnsi(page);
    rows = 0;
    for (const PageEntry& entry : TorrentAPageEntries(body, matchers)) {
      benchmark::DoNotOptimize(entry.title);
      benchmark::DoNotOptimize("http://torrent.example" + entry.link);
      ++rows;
    }
  }
  Report(state, page, rows);
}
BENCHMARK(BM_TorrentAPage)->Unit(benchmark::kMicrosecond);

void BM_TorrentBPage(benchmark::State& state) {
  const std::vector<TorrentBHit> hits = TorrentBEmulator::NumberedHits(kEntries);
  const std::string page = PageOfSize(
      [&](std::size_t filler) { return TorrentBEmulator::ResultPage("1,234", hits, filler); }, 3);
  PageMatchers matchers;
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::string body = Utf8ToAnsi(page);
    rows = 0;
    for (const PageEntry& entry : TorrentBPageEntries(body, matchers)) {
      benchmark::DoNotOptimize(StripHighlightTags(entry.title));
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
  const std::string body = Utf8ToAnsi(page);
  const std::string stripped = StripStrongTags(body);
  PageMatchers matchers;
  const std::vector<PageEntry> entries = WebSearchPageEntries(body, matchers);
  for (auto _ : state) {
    switch (step) {
      case Step::Decode:
        benchmark::DoNotOptimize(Utf8ToAnsi(page));
        break;
      case Step::StripTags:
        benchmark::DoNotOptimize(StripStrongTags(body));
        break;
      case Step::TitlePattern:
        matchers.title.Execute("target=\"_blank\" (.*?)</a></h2>", stripped);
        break;
      case Step::LinkPattern:
        matchers.link.Execute("<h2><a href=\"(.*?)\" target=\"_blank", stripped);
        break;
      case Step::Rows:
        for (const PageEntry& entry : entries) {
          benchmark::DoNotOptimize(WebSearchRowTitle(entry));
          benchmark::DoNotOptimize(WebSearchRowAddress(entry));
        }
        break;
      case Step::Entries:
        benchmark::DoNotOptimize(WebSearchPageEntries(body, matchers));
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
