// The full-width space is a space for \s (and none for \S), and a multiline "$" meets the end
// of a CR LF line before its CR. Each pattern runs in both engine forms where it can: an ASCII
// pattern takes the private-unit form, one with \u or a Chinese literal the real characters.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "regex/regex_matcher.h"
#include "text/gbk.h"

namespace brisca {
namespace {

struct MatchCase {
  const char* name;
  const char* pattern;  // UTF-8, given to the matcher as GBK
  std::string subject;  // UTF-8, given as GBK
  bool multiline;
  // Group 1 of every match (the whole match for a pattern without groups), as UTF-8; nothing:
  // the pattern is refused.
  std::optional<std::vector<std::string>> found;
};

const std::string kFullWidth = "\u3000";  // GBK A1 A1

std::vector<MatchCase> SpaceCases() {
  using V = std::vector<std::string>;
  return {
      {"\\s takes the full-width space", "\\s", "a" + kFullWidth + "b c", true, V{kFullWidth, " "}},
      {"\\s next to a Chinese literal", "影\\s", "电影" + kFullWidth + "高清", true,
       V{"影" + kFullWidth}},
      {"\\s among real characters (\\u)", "\\u5F71\\s(\\S+)", "影" + kFullWidth + "高清 x", true,
       V{"高清"}},
      {"\\S leaves it out", "\\S+", "电影" + kFullWidth + "高清\t1080p", true,
       V{"电影", "高清", "1080p"}},
      {"\\s in a class", "[\\s,]+", "a" + kFullWidth + ", b", true, V{kFullWidth + ", "}},
      {"\\S in a class", "[\\S]+", "电影" + kFullWidth + "高清", true, V{"电影", "高清"}},
      {"\\S in a class with more", "[x\\S]+", "电影" + kFullWidth + "x", true, V{"电影", "x"}},
      {"negated \\s", "[^\\s]+", "电影" + kFullWidth + "高清", true, V{"电影", "高清"}},
      {"negated \\S", "[^\\S]+", "电影" + kFullWidth + " \t高清", true, V{kFullWidth + " \t"}},
      {"negated \\S with a Chinese literal", "[^\\S影]+", "影" + kFullWidth + "影", true,
       V{kFullWidth}},
      // Its neighbours in GBK (A1 A2, A1 A0 is no character) and the ASCII spaces as before.
      {"the ideographic comma is no space", "\\s", "、" + kFullWidth + "。", true, V{kFullWidth}},
      {"ASCII spaces", "\\s",
       "a b\tc\nd\re\x0B"
       "f\x0Cg",
       true, V{" ", "\t", "\n", "\r", "\x0B", "\x0C"}},
      {"a range up to \\s is refused as before", "[a-\\s]", "a", true, std::nullopt},
      {"a \"-\" after \\s is refused as before", "[\\s-x]", "a", true, std::nullopt},
      {"a class of \\S and a range", "([a-c\\S]+)", "ab" + kFullWidth + "x", true, V{"ab", "x"}},
      {"negated \\S and a range", "([^a-c\\S]+)", "a " + kFullWidth + "\tb", true,
       V{" " + kFullWidth + "\t"}},
      {"\\S in a class keeps a \"[\" literal", "[[\\S]+", "[x" + kFullWidth, true, V{"[x"}},
      {"an unclosed class is refused", "[\\S", "a", true, std::nullopt},
  };
}

std::vector<MatchCase> LineEndCases() {
  using V = std::vector<std::string>;
  return {
      {"a CR LF line ends before its CR", "^(.*)$", "one\r\ntwo\r\nthree", true,
       V{"one", "two", "three"}},
      {"LF and CR LF lines mixed", "(\\w+)$", "one\ntwo\r\nthree\n", true,
       V{"one", "two", "three"}},
      {"a lazy group stops before the CR", "=(.+?)$", "a=1\r\nb=2\r\n", true, V{"1", "2"}},
      {"with Chinese text", "标题：(.*)$", "标题：电影\r\n标题：高清\r\n", true, V{"电影", "高清"}},
      {"no line end between CR and LF", "\\r$", "a\r\nb", true, V{}},
      {"a lone CR is taken by \".\"", "^(.+)$", "a\rb\r\nc", true, V{"a\rb", "c"}},
      {"a lone CR at the very end stays", "(.+)$", "ab\r", true, V{"ab\r"}},
      {"\".\" still takes a lone CR", "a.b", "a\rb a\nb", true, V{"a\rb"}},
      {"without multiline \"$\" is the very end", "(.+)$", "ab\r\ncd\r\n", false, V{}},
      {"without multiline at the end", "(\\w+)$", "ab\r\ncd", false, V{"cd"}},
      {"\"$\" in a class or escaped is the character", "([$]\\$)", "a$$\r\n", true, V{"$$"}},
  };
}

void Check(const std::vector<MatchCase>& cases) {
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    RegexMatcher m;
    const bool compiled = m.Execute(Gbk(c.pattern), Gbk(c.subject), false, c.multiline);
    ASSERT_EQ(compiled, c.found.has_value());
    if (!compiled) continue;
    std::vector<std::string> found;
    for (int i = 1; i <= m.MatchCount(); ++i) {
      found.push_back(Utf8(m.SubMatchCount() > 0 ? m.SubMatch(i, 1) : m.MatchText(i)));
    }
    EXPECT_EQ(found, *c.found);
  }
}

TEST(RegexSpaces, TheFullWidthSpaceIsASpace) {
  Check(SpaceCases());
}

TEST(RegexLineEnds, NoCrStaysAtTheEndOfALine) {
  Check(LineEndCases());
}

}  // namespace
}  // namespace brisca
