#include "cli/merged_summary.h"

#include "text/gbk.h"

namespace brisca::cli {

std::string LeftOutLine(int leftOut) {
  return Gbk("失效 ") + std::to_string(leftOut) + Gbk(" 个");
}

std::string MergedSummaryLine(const MergedCounts& counts) {
  std::string line = Gbk("共 ") + std::to_string(counts.printed) + Gbk(" 个结果，合并重复 ") +
                     std::to_string(counts.folded) + Gbk(" 个");
  if (counts.aliveOnly) line += Gbk("，") + LeftOutLine(counts.leftOut);
  for (const auto& [id, rows] : counts.found) line += Gbk("丨") + id + ' ' + std::to_string(rows);
  return line;
}

}  // namespace brisca::cli
