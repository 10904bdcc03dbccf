#include "export/clean_export_title.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "providers/title_words.h"
#include "text/gbk.h"
#include "text/text_search.h"

namespace brisca {

namespace {

using Replacement = std::pair<std::string, std::string>;

// The web title's words (title_words.h: the built-in web definition's, never a user's), with
// the export's two differences: it lacks the web list's last three steps (the spaced "云 网盘"
// variants), and right after the site names it also deletes "分享". The order matters:
// "百度云..." must go before "百度" and "...", "｜" before "|".
const std::vector<Replacement>& Replacements() {
  static const std::vector<Replacement> replacements = [] {
    const std::vector<TextStep>& words = BuiltInTitleWords();
    constexpr std::size_t kWebOnly = 3;
    std::vector<Replacement> steps;
    for (std::size_t i = 0; i + kWebOnly < words.size(); ++i) {
      steps.emplace_back(words[i].text, words[i].with);
      if (words[i].kind == TextStep::Kind::Delete && words[i].text == Gbk("云网盘")) {
        steps.emplace_back(Gbk("分享"), "");
      }
    }
    return steps;
  }();
  return replacements;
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
