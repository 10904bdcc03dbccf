// The filter box re-filters the whole result list on every keystroke: one iteration here is
// one keystroke's pass (the query read, then every one of 100 000 rows tried), so the time per
// iteration is the time the window spends per keystroke (goal: under 50 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "search/row_filter.h"
#include "text/gbk.h"

namespace {

struct Row {
  std::string title;
  std::string address;
};

// Rows as the sites give them: Chinese titles of about 30 characters with a little ASCII
// (formats, years, sizes), on the drives' share addresses.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = [] {
    const char* const words[] = {"高清",     "电影",   "合集",   "纪录片", "国语中字", "第一季",
                                 "完整版",   "教程",   "资料",   "网盘",   "下载",     "分享",
                                 "蓝光原盘", "音乐",   "无损",   "专辑",   "电子书",   "全集",
                                 "软件",     "破解版", "学习",   "课程",   "视频",     "字幕",
                                 "MP4",      "1080P",  "2023年", "4K",     "PDF",      "合辑"};
    const char* const drives[] = {"https://pan.baidu.com/s/1", "https://www.aliyundrive.com/s/",
                                  "https://pan.quark.cn/s/",   "https://cloud.189.cn/t/",
                                  "https://www.123pan.com/s/", "magnet:?xt=urn:btih:"};
    std::vector<std::string> gbkWords;
    for (const char* word : words) gbkWords.push_back(brisca::Gbk(word));
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t below) {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) % below;
    };
    std::vector<Row> list;
    list.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
      Row row;
      while (row.title.size() < 60) {
        row.title += gbkWords[next(std::size(words))];
        if (next(4) == 0) row.title += ' ';
      }
      row.address = drives[next(std::size(drives))];
      for (int k = 0; k < 22; ++k)
        row.address += "abcdefghijkmnpqrstuvwxyzABCDEFGH23456789"[next(40)];
      list.push_back(std::move(row));
    }
    return list;
  }();
  return rows;
}

void FilterPass(benchmark::State& state, const char* query) {
  const std::vector<Row>& rows = Rows();
  const std::string gbkQuery = brisca::Gbk(query);
  std::size_t shown = 0;
  for (auto _ : state) {
    const brisca::RowFilter filter(gbkQuery);
    shown = 0;
    for (const Row& row : rows) shown += filter.Matches(row.title, row.address) ? 1 : 0;
    benchmark::DoNotOptimize(shown);
  }
  state.counters["shown"] = static_cast<double>(shown);
  state.counters["rows"] = static_cast<double>(rows.size());
}

BENCHMARK_CAPTURE(FilterPass, one_chinese_word, "电影")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterPass, ascii_word_any_case, "mp4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterPass, word_in_address, "quark")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterPass, two_words_and_exclusion, "高清 电影 -预告")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterPass, phrase, "\"国语中字 第一季\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterPass, found_nowhere, "不存在的词")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterPass, full_width_letters, "ＰＤＦ")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
