// ReplaceMatches: the subject of the last Execute with its matches replaced, references in the
// replacement following the ECMAScript rules.
#include <gtest/gtest.h>

#include "regex/regex_matcher.h"
#include "text/gbk.h"

namespace brisca {
namespace {

struct ReplaceCase {
  const char* pattern;
  const char* subject;
  bool global;
  const char* replacement;
  const char* expected;
};

const ReplaceCase kCases[] = {
    {"(\\w+) (\\w+)", "John Smith, Jane Doe", true, "$2 $1", "Smith John, Doe Jane"},
    {"(\\w+) (\\w+)", "John Smith, Jane Doe", true, "[$&]", "[John Smith], [Jane Doe]"},
    {"(\\w+) (\\w+)", "John Smith, Jane Doe", true, "<$`>", "<>, <John Smith, >"},
    {"(\\w+) (\\w+)", "John Smith, Jane Doe", true, "<$'>", "<, Jane Doe>, <>"},
    {"(\\w+) (\\w+)", "John Smith, Jane Doe", true, "$$1", "$1, $1"},
    // Two digits name a group only when it exists; else one digit and a literal digit.
    {"(\\w+) (\\w+)", "John Smith, Jane Doe", true, "$12", "John2, Jane2"},
    {"(\\w+) (\\w+)", "John Smith, Jane Doe", true, "$02", "Smith, Doe"},
    {"(\\w+) (\\w+)", "John Smith, Jane Doe", true, "$3|$0|$00", "$3|$0|$00, $3|$0|$00"},
    {"(\\w+) (\\w+)", "John Smith, Jane Doe", true, "$x$", "$x$, $x$"},
    {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)", "abcdefghijkl", true, "$12-$13-$1", "l-a3-a"},
    {"(\\w+) (\\w+)", "John Smith, Jane Doe", false, "$2 $1", "Smith John, Jane Doe"},
    // A group that took no part inserts nothing.
    {"(a)?(b)", "b ab", true, "[$1|$2]", "[|b] [a|b]"},
    {"x", "no match", true, "y", "no match"},
    {"《(.*?)》", "看《三体》和《球状闪电》", true, "「$1」", "看「三体」和「球状闪电」"},
    {"a", "Banana", true, "o", "Bonono"},
};

TEST(RegexReplace, FollowsTheScriptReplacementRules) {
  for (const ReplaceCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " / " << c.replacement);
    RegexMatcher m;
    ASSERT_TRUE(m.Execute(Gbk(c.pattern), Gbk(c.subject), false, true, c.global));
    EXPECT_EQ(m.ReplaceMatches(Gbk(c.replacement)), Gbk(c.expected));
  }
}

TEST(RegexReplace, UsesTheCaseRuleOfTheLastExecute) {
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("a", "Aa"));
  EXPECT_EQ(m.ReplaceMatches("-"), "--");
  ASSERT_TRUE(m.Execute("a", "Aa", true));
  EXPECT_EQ(m.ReplaceMatches("-"), "A-");
}

}  // namespace
}  // namespace brisca
