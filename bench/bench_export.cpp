// The two export layouts at the sizes a long search can reach: 100 000 rows into one file,
// 10 000 rows into a file each. Goals: under 0.5 s and under 5 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "export/export_runs.h"
#include "text/gbk.h"

namespace {

// Titles as the sources leave them: Chinese words, the sites' advertising, separators.
// `titles` different titles over the rows in turn (0: every row its own).
std::vector<brisca::ResultRow> Rows(int count, int titles = 0) {
  const std::string title = brisca::Gbk("2014年最新高清电影合集_百度云网盘-分享无限制 第");
  const std::string tail = brisca::Gbk("部|免费高速下载");
  std::vector<brisca::ResultRow> rows(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    rows[static_cast<size_t>(i)].cells = {
        std::to_string(i + 1), title + std::to_string(titles > 0 ? i % titles : i) + tail,
        "http://pan.baidu.com/s/1" + std::to_string(i * 7919)};
  }
  return rows;
}

class Folder {
 public:
  Folder()
      : path_(std::filesystem::temp_directory_path() /
              ("brisca_bench_export_" + std::to_string(::getpid()))) {
    Empty();
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  void Empty() {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void BM_ExportAllToOneFile(benchmark::State& state) {
  const auto rows = Rows(static_cast<int>(state.range(0)));
  Folder folder;
  std::atomic<int> stop{0};
  brisca::ExportControl control{stop, [](int) {}};
  for (auto _ : state) {
    const brisca::ExportReport report = brisca::ExportAllToOneFile(rows, folder.path(), control);
    if (!report.succeeded()) state.SkipWithError("export failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportAllToOneFile)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(1): how many different titles the rows have; 0 for all different. With 10, all but ten
// files get numbered names, "… (2).txt" up to "… (1000).txt".
void BM_ExportOneFilePerRow(benchmark::State& state) {
  const auto rows = Rows(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Folder folder;
  std::atomic<int> stop{0};
  brisca::ExportControl control{stop, [](int) {}};
  for (auto _ : state) {
    state.PauseTiming();
    folder.Empty();  // every file is created anew, as in a first export
    state.ResumeTiming();
    const brisca::ExportReport report = brisca::ExportOneFilePerRow(rows, folder.path(), control);
    if (!report.succeeded()) state.SkipWithError("export failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportOneFilePerRow)
    ->Args({10000, 0})
    ->Args({10000, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
