// The time a page's patterns get (PagePatternTime): how long a pattern that backtracks without
// end takes on a 35 KB page with it and without it, and what reading the clock at every match
// attempt costs a sound pattern on an ordinary result page.
//   build/normal/bench/bench_pattern_budget
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "providers/search_run.h"
#include "regex/regex_matcher.h"

namespace {

// Runs of 20 letters that `(a+)+$` takes in 2^20 ways each before it finds no line end: every
// start position stays within the engine's limits, the page as a whole does not.
std::string CatastrophicPage() {
  std::string page;
  while (page.size() < 35 * 1024) page += std::string(20, 'a') + "b<br>";
  return page;
}

constexpr const char* kCatastrophic = "(a+)+$";

// MatchEntries under the page's deadline, as PageEntriesOf runs a page's patterns.
void BM_CatastrophicPageWithTheBudget(benchmark::State& state) {
  const std::string page = CatastrophicPage();
  brisca::PageMatchers matchers;
  for (auto _ : state) {
    const auto deadline = std::chrono::steady_clock::now() + brisca::PagePatternTime(page.size());
    matchers.title.SetDeadline(deadline);
    matchers.link.SetDeadline(deadline);
    benchmark::DoNotOptimize(brisca::MatchEntries(matchers, kCatastrophic, "(b)", page).size());
  }
  if (matchers.title.LastFailure() != brisca::RegexMatcher::Failure::kOutOfTime) {
    state.SkipWithError("the pattern did not run out of the page's time");
  }
  state.counters["budget_ms"] = static_cast<double>(brisca::PagePatternTime(page.size()).count());
}
BENCHMARK(BM_CatastrophicPageWithTheBudget)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same pattern on the same page under the engine's limits alone.
void BM_CatastrophicPageWithoutTheBudget(benchmark::State& state) {
  const std::string page = CatastrophicPage();
  brisca::RegexMatcher matcher;
  for (auto _ : state) benchmark::DoNotOptimize(matcher.Execute(kCatastrophic, page));
}
BENCHMARK(BM_CatastrophicPageWithoutTheBudget)->Iterations(1)->Unit(benchmark::kMillisecond);

// A 200 KB page of 2000 entries, one line, as the torrent sources see it.
std::string SoundPageText() {
  std::string page = "<html><body><div id=\"list\">";
  for (int i = 0; i < 2000; ++i) {
    page += "<div class=\"item\"><a href=\"/h/" + std::to_string(100000 + i) + ".html\" title=\"";
    page += "Title number " + std::to_string(i) + " full hd.mkv\" target=\"_blank\">";
    page += std::string(40, 'x') + "</a></div>";
  }
  return page + "</div></body></html>";
}

constexpr const char* kTitle = "title=\"(.*?)\" target=";
constexpr const char* kLink = "<a href=\"(.*?)\" title=";

// Both patterns over the page, with the page's deadline (the engine calls the clock's callout
// at every match attempt) or without one (the engine skips it).
void SoundPage(benchmark::State& state, bool withDeadline) {
  const std::string page = SoundPageText();
  brisca::RegexMatcher title, link;
  for (auto _ : state) {
    if (withDeadline) {
      const auto deadline = std::chrono::steady_clock::now() + brisca::PagePatternTime(page.size());
      title.SetDeadline(deadline);
      link.SetDeadline(deadline);
    }
    title.Execute(kTitle, page);
    link.Execute(kLink, page);
    benchmark::DoNotOptimize(title.MatchCount() + link.MatchCount());
  }
  if (title.MatchCount() != 2000 || link.MatchCount() != 2000) {
    state.SkipWithError("wrong number of matches");
  }
}
BENCHMARK_CAPTURE(SoundPage, with_the_budget, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SoundPage, without_the_budget, false)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
