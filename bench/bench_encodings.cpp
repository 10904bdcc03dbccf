// Page-body conversions: every fetched UTF-8 page goes through Utf8ToAnsi.
#include <benchmark/benchmark.h>

#include <string>

#include "text/encodings.h"
#include "text/gbk_table.h"

namespace {

// About 1 MB of UTF-8 shaped like a result page: markup and ASCII with Chinese runs.
const std::string& MixedUtf8Page() {
  static const std::string page = [] {
    const std::string pieces[] = {
        "<li class=\"result\"><a href=\"http://pan.example.com/s/1AbCdEf\">",
        "网盘分享资料合集下载",
        "</a><p>",
        "2023年最新版本 共享文件 大小：1.2GB，",
        "updated 2023-05-01 by user_42",
        "</p></li>\n",
        "中文搜索结果页面，國際版本。"};
    std::string text;
    while (text.size() < (1 << 20)) {
      for (const std::string& piece : pieces) text += piece;
    }
    return text;
  }();
  return page;
}

// About 190 KB shaped like the web search's pages: long Chinese captions, little markup.
const std::string& ChineseUtf8Page() {
  static const std::string page = [] {
    std::string text = "<ol id=\"b_results\">";
    for (int hit = 0; text.size() < 190000; ++hit) {
      text += "<li class=\"b_algo\"><h2><a href=\"http://pan.example.com/s/" + std::to_string(hit) +
              "\">网盘分享_<strong>测试</strong>资料.rar</a></h2><p>";
      for (int i = 0; i < 300; ++i) text += "网盘资源分享下载高速免费文件视频音乐软件文档";
      text += "</p></li>\n";
    }
    return text;
  }();
  return page;
}

void BM_Utf8ToAnsi(benchmark::State& state) {
  const std::string& page = MixedUtf8Page();
  for (auto _ : state) benchmark::DoNotOptimize(brisca::Utf8ToAnsi(page));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_Utf8ToAnsi)->Unit(benchmark::kMillisecond);

// The same through ICU alone, as every page was converted before the table.
void BM_Utf8ToAnsiByIcu(benchmark::State& state) {
  const std::string& page = MixedUtf8Page();
  for (auto _ : state) benchmark::DoNotOptimize(brisca::Utf8ToAnsiByIcu(page));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_Utf8ToAnsiByIcu)->Unit(benchmark::kMillisecond);

// A page already held, converted in its own storage (as the fetch does).
void ConvertInPlace(benchmark::State& state, const std::string& page) {
  for (auto _ : state) {
    std::string copy = page;
    brisca::Utf8ToAnsiInPlace(copy);
    benchmark::DoNotOptimize(copy);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}

void BM_Utf8ToAnsiInPlace(benchmark::State& state) {
  ConvertInPlace(state, MixedUtf8Page());
}
BENCHMARK(BM_Utf8ToAnsiInPlace)->Unit(benchmark::kMillisecond);

void BM_Utf8ToAnsiInPlaceChinesePage(benchmark::State& state) {
  ConvertInPlace(state, ChineseUtf8Page());
}
BENCHMARK(BM_Utf8ToAnsiInPlaceChinesePage)->Unit(benchmark::kMicrosecond);

// What a page read in place of its GBK form costs instead of its conversion: the check that
// it may be, over the same pages.
void ReadAsGbk(benchmark::State& state, const std::string& page) {
  std::size_t gbkBytes = 0;
  for (auto _ : state) benchmark::DoNotOptimize(brisca::Utf8ReadsAsGbk(page, gbkBytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
void BM_Utf8ReadsAsGbkChinesePage(benchmark::State& state) {
  ReadAsGbk(state, ChineseUtf8Page());
}
BENCHMARK(BM_Utf8ReadsAsGbkChinesePage)->Unit(benchmark::kMicrosecond);
void BM_Utf8ReadsAsGbkMixedPage(benchmark::State& state) {
  ReadAsGbk(state, MixedUtf8Page());
}
BENCHMARK(BM_Utf8ReadsAsGbkMixedPage)->Unit(benchmark::kMicrosecond);

void BM_AnsiToUtf8(benchmark::State& state) {
  const std::string gbk = brisca::Utf8ToAnsi(MixedUtf8Page());
  for (auto _ : state) benchmark::DoNotOptimize(brisca::AnsiToUtf8(gbk));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gbk.size()));
}
BENCHMARK(BM_AnsiToUtf8)->Unit(benchmark::kMillisecond);

void BM_ToSimplifiedChinese(benchmark::State& state) {
  const std::string gbk = brisca::Utf8ToAnsi(MixedUtf8Page()).substr(0, 100000);
  for (auto _ : state) benchmark::DoNotOptimize(brisca::ToSimplifiedChinese(gbk));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gbk.size()));
}
BENCHMARK(BM_ToSimplifiedChinese)->Unit(benchmark::kMillisecond);

void BM_UrlEncodeKeyword(benchmark::State& state) {
  const std::string keyword = brisca::Utf8ToAnsi("机器学习 教程 pdf");
  for (auto _ : state) benchmark::DoNotOptimize(brisca::UrlEncode(keyword));
}
BENCHMARK(BM_UrlEncodeKeyword);

}  // namespace

BENCHMARK_MAIN();
