// A subject read in its own encoding (UTF-8 that reads as GBK character for character) against
// the same text in GBK: every pattern finds the same matches and gives the same texts, both
// for patterns that cannot tell non-ASCII characters apart and for those that need the real
// characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regex/regex_matcher.h"
#include "text/encodings.h"
#include "text/gbk.h"
#include "text/gbk_table.h"

namespace brisca {
namespace {

struct Seen {
  bool compiled = false;
  std::vector<std::string> matches;
  std::vector<std::string> groups;
  std::vector<int> positions;
  std::string replaced;
  bool operator==(const Seen&) const = default;
};

Seen Read(RegexMatcher& m, std::string_view pattern, const RegexSubject& subject,
          bool caseSensitive) {
  Seen seen;
  seen.compiled = m.Execute(pattern, subject, caseSensitive);
  for (int i = 1; i <= m.MatchCount(); ++i) {
    int position = -1;
    seen.matches.push_back(m.MatchText(i, &position));
    seen.positions.push_back(position);
    for (int g = 1; g <= m.SubMatchCount(); ++g) seen.groups.push_back(m.SubMatch(i, g));
  }
  seen.replaced = m.ReplaceMatches(Gbk("[$1]（替）"));
  return seen;
}

TEST(RegexUtf8Subject, FindsWhatItsGbkFormHolds) {
  const std::vector<std::string> texts = {
      "<h2><a href=\"http://pan.baidu.com/s/1\" target=\"_blank\">网盘 资料 Kit</a></h2>"
      "<h2><a href=\"http://pan.baidu.com/s/2\" target=\"_blank\">中文　全角空格，標點。</a></h2>",
      "K k S s KELVIN — 丄乣 abc\nline two 中 two\r\nthree ·‰ end",
      "",
  };
  const std::vector<std::string> patterns = {
      "target=\"_blank\">(.*?)</a></h2>",  // ASCII only: the private-unit form
      "href=\"([^\"]*)\"",                 //
      "(k)(s)?",                           // letters whatever the case
      "\\s(\\S+)\\s",                      // \s takes the full-width space
      "^(.*)$",                            // lines
      "(.)",                               // every character
      "\\b(\\w+)\\b",                      //
      "(网盘|中文)\\s*(\\S)",              // Chinese: the real characters
      "[\\u4e00-\\u9fa5]+",                //
      "(丄|乣)",                           // GBK second bytes A and a
      "x*",                                // empty matches move on a character
      "(",                                 // no pattern at all
  };
  for (const std::string& text : texts) {
    std::size_t gbkBytes = 0;
    ASSERT_TRUE(Utf8ReadsAsGbk(text, gbkBytes)) << text;
    const std::string gbk = Utf8ToAnsi(text);
    const RegexSubject asGbk(gbk);
    const RegexSubject asUtf8(RegexSubject::Utf8ReadAsGbk{}, std::string(text));
    EXPECT_EQ(asUtf8.Text(), gbk);
    for (const std::string& pattern : patterns) {
      for (const bool caseSensitive : {false, true}) {
        SCOPED_TRACE(pattern + (caseSensitive ? " (case)" : "") + " over " + text);
        RegexMatcher m;
        const Seen expected = Read(m, Gbk(pattern), asGbk, caseSensitive);
        EXPECT_EQ(Read(m, Gbk(pattern), asUtf8, caseSensitive), expected);
        EXPECT_EQ(expected.compiled, pattern != "(");
      }
    }
  }
}

}  // namespace
}  // namespace brisca
