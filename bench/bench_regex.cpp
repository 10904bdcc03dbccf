// RegexMatcher over a single-line GBK result page, side by side with std::regex doing the same
// work and with a plain memchr/memmem pass: find every title="...", take its text, keep it.
// Each iteration runs all three on the same page, so the ratios come from one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "regex/engine_text.h"
#include "regex/regex_matcher.h"
#include "text/gbk.h"

namespace {

constexpr const char* kTitlePattern = "title=\"(.*?)\"target=";

// One line, blanks removed as the torrent sources do; about 1 KB per entry, a third of it
// Chinese, so that the character and byte positions part early.
std::string MakePage(int entries) {
  const std::string filler = brisca::Gbk(
      "<spanclass=\"meta\">文件大小：1.2GB丨创建时间：2023-05-01丨热度：12345丨"
      "下载速度：极快</span><pclass=\"desc\">本资源来自网友分享，仅供学习交流，请在下载后"
      "二十四小时内删除。高清画质，中文字幕，含花絮与幕后制作特辑。</p>");
  std::string page = brisca::Gbk("<html><body>精确搜索<divid=\"list\">");
  for (int i = 0; i < entries; ++i) {
    page += "<divclass=\"item\"><ahref=\"/h/" + std::to_string(100000 + i) + ".html\"title=\"";
    page += brisca::Gbk("三体第") + std::to_string(i) + brisca::Gbk("集.全高清.mkv");
    page += "\"target=\"_blank\">";
    const std::size_t entryStart = page.size();
    while (page.size() - entryStart < 950) page += filler.substr(0, filler.size() - i % 7 * 2);
    page += "</a></div>";
  }
  page += brisca::Gbk("</div>本站不承担任何责任</body></html>");
  return page;
}

std::vector<std::string> WithMatcher(brisca::RegexMatcher& matcher, const std::string& page) {
  matcher.Execute(kTitlePattern, page);
  std::vector<std::string> titles;
  for (int i = 1; i <= matcher.MatchCount(); ++i) titles.push_back(matcher.SubMatch(i, 1));
  return titles;
}

std::vector<std::string> WithStdRegex(const std::string& page) {
  using namespace std::regex_constants;
  const std::regex re(kTitlePattern, ECMAScript | icase | multiline);
  std::vector<std::string> titles;
  for (std::sregex_iterator it(page.begin(), page.end(), re), end; it != end; ++it) {
    titles.push_back((*it)[1].str());
  }
  return titles;
}

// The hand-written floor: memmem for the left marker, memchr for the closing quote.
std::vector<std::string> WithMemchr(const std::string& page) {
  static constexpr std::string_view kLeft = "title=\"";
  static constexpr std::string_view kRight = "\"target=";
  std::vector<std::string> titles;
  const char* at = page.data();
  const char* const end = page.data() + page.size();
  while (const void* hit =
             memmem(at, static_cast<std::size_t>(end - at), kLeft.data(), kLeft.size())) {
    const char* text = static_cast<const char*>(hit) + kLeft.size();
    const void* quote = std::memchr(text, '"', static_cast<std::size_t>(end - text));
    if (!quote) break;
    const char* close = static_cast<const char*>(quote);
    if (static_cast<std::size_t>(end - close) >= kRight.size() &&
        std::memcmp(close, kRight.data(), kRight.size()) == 0) {
      titles.emplace_back(text, close);
      at = close + kRight.size();
    } else {
      at = text;
    }
  }
  return titles;
}

template <typename Work>
double SecondsOf(Work&& work, std::vector<std::string>& out) {
  const auto start = std::chrono::steady_clock::now();
  out = work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TitlesSideBySide(benchmark::State& state) {
  const std::string page = MakePage(static_cast<int>(state.range(0)));
  brisca::RegexMatcher matcher;
  double matcherSeconds = 0, stdRegexSeconds = 0, memchrSeconds = 0;
  std::vector<std::string> byMatcher, byStdRegex, byMemchr;
  for (auto _ : state) {
    matcherSeconds += SecondsOf([&] { return WithMatcher(matcher, page); }, byMatcher);
    stdRegexSeconds += SecondsOf([&] { return WithStdRegex(page); }, byStdRegex);
    memchrSeconds += SecondsOf([&] { return WithMemchr(page); }, byMemchr);
    benchmark::DoNotOptimize(byMatcher.data());
    benchmark::DoNotOptimize(byStdRegex.data());
    benchmark::DoNotOptimize(byMemchr.data());
  }
  if (byMatcher.size() != static_cast<std::size_t>(state.range(0)) || byMatcher != byStdRegex ||
      byMatcher != byMemchr) {
    state.SkipWithError("the three passes disagree about the titles");
    return;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["page_kb"] = static_cast<double>(page.size()) / 1024.0;
  state.counters["matches"] = static_cast<double>(byMatcher.size());
  state.counters["non_ascii_share"] =
      static_cast<double>(std::count_if(
          page.begin(), page.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) /
      static_cast<double>(page.size());
  state.counters["matcher_us"] = matcherSeconds / n * 1e6;
  state.counters["std_regex_us"] = stdRegexSeconds / n * 1e6;
  state.counters["memchr_us"] = memchrSeconds / n * 1e6;
  state.counters["std_regex_over_matcher"] = stdRegexSeconds / matcherSeconds;
  state.counters["matcher_over_memchr"] = matcherSeconds / memchrSeconds;
}
// 200 entries make the 200 KB page; 1000 entries a 1 MB one.
BENCHMARK(BM_TitlesSideBySide)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// A pattern that needs the real characters (here only for its \x3d) takes the code-page
// converter instead of the private-unit form: the price of that way over the same page.
void BM_MatcherThroughConverter(benchmark::State& state) {
  const std::string page = MakePage(static_cast<int>(state.range(0)));
  brisca::RegexMatcher matcher;
  std::size_t titles = 0;
  for (auto _ : state) {
    matcher.Execute("title=\"(.*?)\"target\\x3d", page);
    for (int i = 1; i <= matcher.MatchCount(); ++i) titles += matcher.SubMatch(i, 1).size();
  }
  benchmark::DoNotOptimize(titles);
  if (matcher.MatchCount() != state.range(0)) state.SkipWithError("wrong number of titles");
}
BENCHMARK(BM_MatcherThroughConverter)->Arg(200)->Unit(benchmark::kMicrosecond);

// Every title's byte position, as a caller that asks for `position` gets it. On this page the
// character index of a match lies far before its byte offset, so each search scans a long
// stretch of Chinese text, and it starts inside a character about half the time.
void BM_TitlePositions(benchmark::State& state) {
  const std::string page = MakePage(static_cast<int>(state.range(0)));
  brisca::RegexMatcher matcher;
  matcher.Execute(kTitlePattern, page);
  long long positions = 0;
  for (auto _ : state) {
    for (int i = 1; i <= matcher.MatchCount(); ++i) {
      int position = -1;
      benchmark::DoNotOptimize(matcher.SubMatch(i, 1, &position));
      positions += position;
    }
  }
  benchmark::DoNotOptimize(positions);
  if (matcher.MatchCount() != state.range(0)) state.SkipWithError("wrong number of titles");
}
BENCHMARK(BM_TitlePositions)->Arg(200)->Unit(benchmark::kMicrosecond);

// The matcher alone over the 1 MB page, for its absolute figure.
void BM_MatcherOneMegabyte(benchmark::State& state) {
  const std::string page = MakePage(1000);
  brisca::RegexMatcher matcher;
  for (auto _ : state) benchmark::DoNotOptimize(WithMatcher(matcher, page).size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_MatcherOneMegabyte)->Unit(benchmark::kMicrosecond);

// A page's private-unit form alone, on a page of long Chinese captions (the web search's shape).
void BM_PrivateUnitsChinesePage(benchmark::State& state) {
  std::string page = "<ol id=\"b_results\">";
  while (page.size() < 128000) {
    page += brisca::Gbk("<li><a href=\"http://pan.example.com/s/1\">网盘分享_资料.rar</a><p>");
    for (int i = 0; i < 300; ++i)
      page += brisca::Gbk("网盘资源分享下载高速免费文件视频音乐软件文档");
    page += "</p></li>\n";
  }
  brisca::regex::SubjectForms forms;
  for (auto _ : state) {
    forms.Assign(page);
    benchmark::DoNotOptimize(forms.Engine(brisca::regex::EngineEncoding::kPrivateUnits).size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_PrivateUnitsChinesePage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
