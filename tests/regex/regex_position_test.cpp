// The byte position of a match: the text is searched again in the subject from the match's
// character index, read as a 1-based byte position, with the pattern's case rule.
#include <gtest/gtest.h>

#include "regex/regex_matcher.h"
#include "text/gbk.h"

namespace brisca {
namespace {

struct PositionCase {
  const char* name;
  const char* subject;  // UTF-8, given to the matcher as GBK
  const char* pattern;
  bool caseSensitive;
  int matchIndex;
  int group;  // 0: MatchText
  const char* text;
  int position;
};

// Byte offsets: 一 二 三 四 and every other Chinese character here take two bytes.
const PositionCase kCases[] = {
    {"ascii match", "xx<b>abc</b>", "<b>(.*?)</b>", false, 1, 0, "<b>abc</b>", 2},
    {"ascii group", "xx<b>abc</b>", "<b>(.*?)</b>", false, 1, 1, "abc", 5},
    {"second match", "<b>a</b><b>bc</b>", "<b>(.*?)</b>", false, 2, 1, "bc", 11},
    {"match after Chinese", "一二三<b>abc</b>", "<b>(.*?)</b>", false, 1, 0, "<b>abc</b>", 6},
    {"group after Chinese", "一二三<b>abc</b>", "<b>(.*?)</b>", false, 1, 1, "abc", 9},
    {"Chinese group", "标题：<b>中文</b>", "<b>(.*?)</b>", false, 1, 1, "中文", 9},
    // The search starts before the true place (9) and finds the earlier "x".
    {"earlier occurrence", "一二三xy|x", "\\|(x)", false, 1, 1, "x", 6},
    // Ignoring case the search stops at "AB" (9); exact, it finds "ab" itself (12).
    {"caseless search", "一二三四xAB|ab", "\\|(ab)", false, 1, 1, "ab", 9},
    {"exact search", "一二三四xAB|ab", "\\|(ab)", true, 1, 1, "ab", 12},
    // The search starts at byte position 2, the second byte of 一; the characters are still
    // stepped from the start of the subject, so the "a" after them is found.
    {"search starting on a second byte", "一二a", "a", false, 1, 0, "a", 4},
    // An empty group is found at the start of the search.
    {"group that took no part", "ab", "(x)?b", false, 1, 1, "", 0},
};

TEST(RegexPosition, FollowsTheByteSearchRule) {
  for (const PositionCase& c : kCases) {
    SCOPED_TRACE(c.name);
    RegexMatcher m;
    ASSERT_TRUE(m.Execute(c.pattern, Gbk(c.subject), c.caseSensitive));
    int position = -7;
    const std::string text = c.group == 0 ? m.MatchText(c.matchIndex, &position)
                                          : m.SubMatch(c.matchIndex, c.group, &position);
    EXPECT_EQ(text, Gbk(c.text));
    EXPECT_EQ(position, c.position);
  }
}

TEST(RegexPosition, WithoutPositionTheTextIsTheSame) {
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("<b>(.*?)</b>", Gbk("一二三<b>中文</b><b>x</b>")));
  int position = 0;
  EXPECT_EQ(m.SubMatch(1, 1), m.SubMatch(1, 1, &position));
  EXPECT_EQ(m.MatchText(2), m.MatchText(2, &position));
  EXPECT_EQ(position, 17);
}

}  // namespace
}  // namespace brisca
