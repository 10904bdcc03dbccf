#pragma once
// The closing line of a run of several sources, and the count of the rows --alive-only left
// out (GBK).
#include <string>
#include <utility>
#include <vector>

namespace brisca::cli {

struct MergedCounts {
  int printed = 0;
  int folded = 0;
  // The rows --alive-only left out; nothing shown unless `aliveOnly`.
  bool aliveOnly = false;
  int leftOut = 0;
  // Each source that ran, in run order, with the rows it found before folding.
  std::vector<std::pair<std::string, int>> found;
};

// "共 N 个结果，合并重复 D 个[，失效 K 个]丨web N1丨share N2…"
std::string MergedSummaryLine(const MergedCounts& counts);
// "失效 K 个": a single source's line of its own for the rows --alive-only left out.
std::string LeftOutLine(int leftOut);

}  // namespace brisca::cli
