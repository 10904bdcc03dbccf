#pragma once
// The closing texts of a run of several sources and of the link checks (GBK), the same in
// the window's status bar and on brisca-cli's standard error.
#include <string>
#include <utility>
#include <vector>

namespace brisca {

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

// The states the link checks gave the rows that are share links.
struct LinkTally {
  int alive = 0;
  int dead = 0;
  int unknown = 0;
};
// "丨有效 N 丨失效 M 丨未知 K": put after a run's summary.
std::string LinkTallyText(const LinkTally& tally);

}  // namespace brisca
