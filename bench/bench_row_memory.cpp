// What rows cost. (1) The window's result list: heap bytes a row takes beyond its text bytes
// (title and address) at 100 000 rows, every field stored. (2) brisca-cli without an export
// option: its peak resident memory for a search of 100 rows and of 100 000 rows against the
// BT种子2 emulator (10 000 result pages over loopback), output thrown away.
// Goals: (1) at most 120 bytes a row; (2) the 100 000-row peak within 5 MB of the 100-row one.
//
//   bench_row_memory [--cli PATH]   (PATH: another brisca-cli binary to measure, e.g. an older
//                                    build; the list is always this build's)
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "search/result_list.h"
#include "support/sources_folder.h"
#include "support/torrent_b_emulator.h"
#include "text/gbk.h"

namespace {

using namespace brisca;

constexpr int kRows = 100'000;

// Bytes handed out by malloc, large blocks (mapped of their own) included.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Heap bytes a row of the list takes beyond its title and address bytes.
double ListBytesPerRow() {
  const std::string title = Gbk("百度云网盘-分享无限制_测试资料");
  std::size_t textBytes = 0;
  malloc_trim(0);
  const std::size_t before = HeapInUse();
  {
    ResultList list;
    for (int i = 1; i <= kRows; ++i) {
      RunRow row;
      row.number = i;
      row.title = title + std::to_string(i) + ".rar";
      row.address = "http://pan.baidu.com/s/1a2b3c4d5e" + std::to_string(i);
      row.sourceId = "web";
      textBytes += row.title.size() + row.address.size();
      list.AppendRow(row);
    }
    const std::size_t after = HeapInUse();
    return (static_cast<double>(after) - static_cast<double>(before) -
            static_cast<double>(textBytes)) /
           kRows;
  }
}

// Peak resident memory (kB) of one brisca-cli search for `hits` hits.
long CliPeakKb(const char* binary, int hits) {
  testkit::TorrentBEmulator site;
  site.SetCountText(std::to_string(hits));
  site.SetHits(testkit::TorrentBEmulator::NumberedHits(hits));
  const std::string host = "BRISCA_TORRENT_B_HOST=" + site.HostPort();
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    putenv(const_cast<char*>(host.c_str()));
    putenv(const_cast<char*>("BRISCA_SOURCES_DIR=/nonexistent/brisca-bench-sources"));
    execl(binary, binary, "--source", "bt2", "--parallel", "4", "音乐",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return -1;
  if (WEXITSTATUS(status) != 0) return -1;
  // Every result page asked for: the count's pages, and the count page.
  const int pages = (hits + 9) / 10;
  if (site.Site().RequestCount() < pages) {
    std::fprintf(stderr, "%d requests for %d hits\n", site.Site().RequestCount(), hits);
    return -1;
  }
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const char* cli = BRISCA_CLI_BINARY;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--cli") == 0) cli = argv[i + 1];
  }
  const double perRow = ListBytesPerRow();
  std::printf("result list: %.1f bytes a row beyond its text at %d rows (goal <= 120)\n", perRow,
              kRows);
  const long small = CliPeakKb(cli, 100);
  const long large = CliPeakKb(cli, kRows);
  std::printf(
      "brisca-cli (%s): peak %ld kB at 100 rows, %ld kB at %d rows (%+ld kB; goal <= 5120)\n", cli,
      small, large, kRows, large - small);
  const bool ok = perRow <= 120 && small > 0 && large > 0 && large - small <= 5 * 1024;
  std::printf("%s\n", ok ? "goals met" : "goals NOT met");
  return ok ? 0 : 1;
}
