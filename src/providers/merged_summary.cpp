/*
 * Builds the closing status texts by joining GBK pieces with decimal counts.
 */
#include "providers/merged_summary.h"

#include "text/gbk.h"

namespace brisca {

std::string LeftOutLine(int leftOut) {
  return Gbk("失效 ") + std::to_string(leftOut) + Gbk(" 个");
}

std::string MergedSummaryLine(const MergedCounts& counts) {
  std::string line = Gbk("共 ") + std::to_string(counts.printed) + Gbk(" 个结果，合并重复 ") +
                     std::to_string(counts.folded) + Gbk(" 个");
  if (counts.aliveOnly) line += Gbk("，") + LeftOutLine(counts.leftOut);
  // `id` is joined unconverted, so it must already be GBK or ASCII. Example: web with 10 rows and
  // share with 5 add "丨web 10丨share 5".
  for (const auto& [id, rows] : counts.found) line += Gbk("丨") + id + ' ' + std::to_string(rows);
  return line;
}

std::string LinkTallyText(const LinkTally& tally) {
  return Gbk("丨有效 ") + std::to_string(tally.alive) + Gbk(" 丨失效 ") +
         std::to_string(tally.dead) + Gbk(" 丨未知 ") + std::to_string(tally.unknown);
}

}  // namespace brisca
