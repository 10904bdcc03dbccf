#include "export/clean_export_title.h"

#include <array>
#include <utility>

#include "text/gbk.h"
#include "text/text_search.h"

namespace brisca {

namespace {

using Replacement = std::pair<std::string, std::string>;

// The order matters: "百度云..." must go before "百度" and "...", "｜" before "|".
const std::array<Replacement, 17>& Replacements() {
  static const std::array<Replacement, 17> kReplacements = {{
      {Gbk("_"), ""},
      {Gbk("百度云网盘-分享无限制"), ""},
      {Gbk("免费高速下载"), ""},
      {Gbk("百度云..."), ""},
      {Gbk("百度"), ""},
      {Gbk("云网盘"), ""},
      {Gbk("分享"), ""},
      {Gbk("..."), ""},
      {Gbk("｜"), ""},
      {Gbk("-"), ""},
      {Gbk(":"), Gbk("：")},
      {Gbk("|"), ""},
      {Gbk("<"), Gbk("《")},
      {Gbk(">"), Gbk("》")},
      {Gbk("\\"), Gbk("＼")},
      {Gbk("/"), Gbk("／")},
      {Gbk("\""), Gbk("_")},
  }};
  return kReplacements;
}

}  // namespace

std::string CleanExportTitle(std::string_view title) {
  std::string cleaned(title);
  for (const auto& [from, to] : Replacements()) {
    // Most titles hold few of these: a search that finds nothing spares the copy.
    if (FindText(cleaned, from) != -1) cleaned = ReplaceText(cleaned, from, to);
  }
  return cleaned;
}

}  // namespace brisca
