// The marker helpers run many times over whole pages; the markers sit near the end here,
// so each call scans nearly the whole page.
#include <benchmark/benchmark.h>

#include <string>

#include "text/gbk.h"
#include "text/text_search.h"

namespace {

// About 200 KB of GBK markup with Chinese titles, the count markers near the end.
const std::string& Page() {
  // Built on the first call and shared by the benchmarks below. Each takes the reference before
  // its timed loop, so building the page is not measured.
  static const std::string page = [] {
    const std::string row = brisca::Gbk(
        "<div class=\"b_algo\"><h2><a href=\"http://pan.example.com/s/1xYz\" h=\"ID=SERP\">"
        "资料合集 网盘下载 第一部分</a></h2><div class=\"b_caption\"><p>分享时间：2023-05-01 "
        "文件大小：1.2GB</p></div></div>\n");
    // The size is tested before each append, so the text ends on a whole row and passes 204800
    // bytes by less than one row.
    std::string text = "<html><head><title>search</title></head><body>";
    while (text.size() < 200 * 1024) text += row;
    // Neither sb_count nor 条结果 occurs in the rows, so a search from the start passes all of them
    // first.
    text += "<span class=\"sb_count\">" + brisca::Gbk("约 1,230,000 条结果") + "</span>";
    text += "</body></html>";
    return text;
  }();
  return page;
}

void BM_TextBetweenIgnoringCase(benchmark::State& state) {
  const std::string& page = Page();
  // SPAN is upper case here but lower case in the page, so only a search that ignores case can
  // find it.
  const std::string left = brisca::Gbk("<SPAN class=#引号sb_count#引号>");
  for (auto _ : state) benchmark::DoNotOptimize(brisca::TextBetween(page, left, "</span>"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_TextBetweenIgnoringCase)->Unit(benchmark::kMicrosecond);

void BM_TextBetweenExact(benchmark::State& state) {
  const std::string& page = Page();
  const std::string left = brisca::Gbk("<span class=#引号sb_count#引号>");
  for (auto _ : state)
    benchmark::DoNotOptimize(brisca::TextBetween(page, left, "</span>", 1, true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_TextBetweenExact)->Unit(benchmark::kMicrosecond);

void BM_FindTextChinese(benchmark::State& state) {
  const std::string& page = Page();
  // Converted to GBK because the page holds GBK bytes, and before the loop so that the conversion
  // is not timed.
  const std::string pattern = brisca::Gbk("条结果");
  for (auto _ : state) benchmark::DoNotOptimize(brisca::FindText(page, pattern));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_FindTextChinese)->Unit(benchmark::kMicrosecond);

void BM_ReplaceText(benchmark::State& state) {
  const std::string& page = Page();
  // Each row holds one <h2>, so matches are spread along the page instead of waiting near its end.
  for (auto _ : state) benchmark::DoNotOptimize(brisca::ReplaceText(page, "<h2>", "<h3>"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_ReplaceText)->Unit(benchmark::kMicrosecond);

}  // namespace

// Stays outside the unnamed namespace because it defines main.
BENCHMARK_MAIN();
