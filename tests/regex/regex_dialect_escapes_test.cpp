// Escapes read as the scripting dialect reads them, where PCRE2 would read them otherwise.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "regex/regex_matcher.h"
#include "text/gbk.h"

namespace brisca {
namespace {

struct EscapeCase {
  const char* name;
  const char* pattern;                    // UTF-8, given to the matcher as GBK
  std::string subject;                    // GBK
  std::optional<std::string> firstMatch;  // nothing: the pattern compiles and finds no match
};

const std::string kVerticalTab = "\x0B";

std::vector<EscapeCase> EscapeCases() {
  return {
      {"\\v is the vertical tab", "a\\vb", "a" + kVerticalTab + "b", "a" + kVerticalTab + "b"},
      {"\\v is no line feed", "a\\vb", "a\nb", std::nullopt},
      {"\\v before a hex digit", "\\vA", kVerticalTab + "A", kVerticalTab + "A"},
      {"\\v in a class", "[\\v]", "\n\r\x0C" + kVerticalTab, kVerticalTab},
      {"escaped backslash then v", "\\\\v", kVerticalTab + "\\v", "\\v"},
      {"escaped backslash then \\v", "\\\\\\v", "\\\n\\" + kVerticalTab, "\\" + kVerticalTab},
      {"\\v after a Chinese character", "中\\v", Gbk("中") + "\n" + Gbk("中") + kVerticalTab,
       Gbk("中") + kVerticalTab},
      // 嘰 is 87 5C: its second byte is no backslash, so "v" after it is a plain letter.
      {"second byte 5C is no backslash", "嘰v", "x" + Gbk("嘰v"), Gbk("嘰v")},
      {"\\A is the letter", "x\\Ay", "xAy", "xAy"},
      {"\\Z is the letter", "x\\Z", "xZ", "xZ"},
      {"\\z is the letter", "x\\z", "xz", "xz"},
      {"\\G is the letter", "\\Gx", "aGx", "Gx"},
      {"\\K is the letter, the match is whole", "a\\Kb", "aKb", "aKb"},
      {"\\Q and \\E are letters, the dot between is any character", "\\Q.\\E", "Q.EQxE", "Q.E"},
      {"\\Q quotes nothing", "\\Qa|b\\E", "a|b bE", "bE"},
      {"\\h is the letter", "a\\hb", "a b ahb", "ahb"},
      {"\\h in a class is the letter", "[\\h]+", " \th", "h"},
      {"\\R is the letter", "a\\Rb", "a\nb aRb", "aRb"},
      {"\\N is the letter", "a\\Nb", "axb aNb", "aNb"},
      // PCRE2 would take \C for one byte, which could split a character, and refuse it.
      {"\\C is the letter", "a\\C", "aC", "aC"},
      {"\\p is the letter", "\\p{L}", "x p{L}", "p{L}"},
      {"\\B in a class is the letter", "[\\B]", "aB", "B"},
      {"\\B outside a class is no boundary", "a\\B", "a ab", "a"},
      {"no POSIX class inside a class", "[[:alpha:]]", "x a]", "a]"},
      {"kept escapes", "\\d\\s\\w\\.", "1 a. 2 bx", "1 a."},
      {"\\u and \\x name characters", "\\u4E2D\\x41", Gbk("中A"), Gbk("中A")},
  };
}

TEST(RegexDialectEscapes, MeanWhatTheDialectSays) {
  for (const EscapeCase& c : EscapeCases()) {
    SCOPED_TRACE(c.name);
    RegexMatcher m;
    EXPECT_TRUE(m.Execute(Gbk(c.pattern), c.subject));
    const std::string found = m.MatchCount() > 0 ? m.MatchText(1) : "(no match)";
    EXPECT_EQ(found, c.firstMatch.value_or("(no match)"));
  }
}

}  // namespace
}  // namespace brisca
