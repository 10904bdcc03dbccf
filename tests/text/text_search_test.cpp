// The program-wide search rule: positions, case folding and double-byte stepping.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/gbk.h"
#include "text/text_search.h"

namespace brisca {
namespace {

// GBK characters whose second byte is an ASCII character that markers use.
struct SecondByteCharacters {
  std::string backslash = Gbk("嘰");   // 87 5C
  std::string bar = Gbk("億");         // 83 7C
  std::string underscore = Gbk("嘷");  // 87 5F
  std::string upperA = Gbk("圓");      // 88 41
  std::string lowerA = Gbk("坅");      // 88 61
};

TEST(FindTextSetup, CharactersHaveTheSecondBytesTheTestsRelyOn) {
  SecondByteCharacters c;
  EXPECT_EQ(c.backslash, "\x87\x5C");
  EXPECT_EQ(c.bar, "\x83\x7C");
  EXPECT_EQ(c.underscore, "\x87\x5F");
  EXPECT_EQ(c.upperA, "\x88\x41");
  EXPECT_EQ(c.lowerA, "\x88\x61");
}

struct FindCase {
  const char* name;
  std::string text;
  std::string pattern;
  int start;
  bool ignoreCase;
  int expected;
};

class FindTextTable : public testing::TestWithParam<FindCase> {};

TEST_P(FindTextTable, GivesTheRulesPosition) {
  const FindCase& c = GetParam();
  EXPECT_EQ(FindText(c.text, c.pattern, c.start, c.ignoreCase), c.expected) << c.name;
}

std::vector<FindCase> PositionCases() {
  return {
      {"first occurrence", "abcabc", "bc", 1, false, 2},
      {"at or after start", "abcabc", "bc", 3, false, 5},
      {"start on the match", "abcabc", "bc", 5, false, 5},
      {"start zero counts as one", "abcabc", "ab", 0, false, 1},
      {"negative start counts as one", "abcabc", "ab", -7, false, 1},
      {"last byte", "abcabc", "c", 6, false, 6},
      {"start just past the end", "abcabc", "c", 7, false, -1},
      {"start far past the end", "abcabc", "c", 1000, false, -1},
      {"absent", "abcabc", "cb", 1, false, -1},
      {"pattern longer than text", "abc", "abcd", 1, false, -1},
      {"pattern longer than the rest", "abcabc", "abc", 5, false, -1},
      {"empty text", "", "a", 1, false, -1},
      {"empty pattern", "abc", "", 1, false, 1},
      {"empty pattern below 1", "abc", "", -3, false, 1},
      {"empty pattern later start", "abc", "", 3, false, 3},
      {"empty pattern in an empty range", "abc", "", 4, false, -1},
      {"empty pattern in an empty text", "", "", 1, false, -1},
      {"embedded zero byte is a byte", std::string("a\0b", 3), "b", 1, false, 3},
  };
}
INSTANTIATE_TEST_SUITE_P(Positions, FindTextTable, testing::ValuesIn(PositionCases()));

std::vector<FindCase> CaseCases() {
  SecondByteCharacters c;
  return {
      {"exact by default", "xAbC", "abc", 1, false, -1},
      {"folded", "xAbC", "abc", 1, true, 2},
      {"folded capitals pattern", "xabc", "ABC", 1, true, 2},
      {"[ and { are not a case pair", "[", "{", 1, true, -1},
      {"@ and ` are not a case pair", "`", "@", 1, true, -1},
      {"high bytes compare exactly", "\xC1\xA1", "\xE1\xA1", 1, true, -1},
      {"second bytes fold too", c.upperA, c.lowerA, 1, true, 1},
      {"second bytes exact without folding", c.upperA, c.lowerA, 1, false, -1},
      {"folded letter never on a second byte", c.upperA + "a", "a", 1, true, 3},
  };
}
INSTANTIATE_TEST_SUITE_P(Case, FindTextTable, testing::ValuesIn(CaseCases()));

std::vector<FindCase> SteppingCases() {
  SecondByteCharacters c;
  const std::string zhongWen = Gbk("中文中文");  // D6 D0 CE C4 D6 D0 CE C4
  return {
      {"backslash after a character", c.backslash + "\\", "\\", 1, false, 3},
      {"backslash only as second byte", c.backslash, "\\", 1, false, -1},
      {"bar only as second byte", "x" + c.bar + "y", "|", 1, false, -1},
      {"underscore only as second byte", c.underscore + c.underscore, "_", 1, false, -1},
      {"after several characters", "a" + c.backslash + c.bar + "b\\", "\\", 1, false, 7},
      {"two characters", zhongWen, Gbk("文中"), 1, false, 3},
      {"across a character boundary", zhongWen, "\xD0\xCE", 1, false, -1},
      {"second byte then first byte", zhongWen, "\xC4\xD6", 1, false, -1},
      {"first byte of a later character", zhongWen, "\xD6", 3, false, 5},
      // Characters are stepped from the start of the text, whatever the start position.
      {"start on a second byte", zhongWen, "\xD6", 2, false, 5},
      {"start on a second byte is no first byte", c.backslash + "x", "\\", 2, false, -1},
      {"start on a second byte, high byte pattern", "x" + Gbk("中"), "\xD0", 3, false, -1},
      {"start on a second byte, whole character", Gbk("中国华"), Gbk("华"), 2, false, 5},
      {"start deep in a run of characters", Gbk("中国中国中国中国中国中国中国中国华"), "\xFA\xBB",
       20, false, -1},  // 国 华 = B9 FA BB AA
      {"lead byte at the very end", "ab\xD6", "\xD6", 1, false, 3},
      {"pattern may end inside a character", "a" + c.backslash, "a\x87", 1, false, 1},
  };
}
INSTANTIATE_TEST_SUITE_P(DoubleByte, FindTextTable, testing::ValuesIn(SteppingCases()));

// The rule written the plain way: step a character at a time from the start of the text and
// compare at every character start from the start position on.
int SteppingReference(const std::string& text, const std::string& pattern, int start,
                      bool ignoreCase) {
  auto fold = [](unsigned char b) { return (b >= 'A' && b <= 'Z') ? b + 32 : b; };
  const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
  if (from >= text.size()) return -1;
  if (pattern.empty()) return static_cast<int>(from + 1);
  for (std::size_t pos = 0; pos + pattern.size() <= text.size();
       pos += static_cast<unsigned char>(text[pos]) >= 0x80 ? 2 : 1) {
    if (pos < from) continue;
    bool same = true;
    for (std::size_t i = 0; i < pattern.size() && same; ++i) {
      const auto a = static_cast<unsigned char>(text[pos + i]);
      const auto b = static_cast<unsigned char>(pattern[i]);
      same = ignoreCase ? fold(a) == fold(b) : a == b;
    }
    if (same) return static_cast<int>(pos + 1);
  }
  return -1;
}

TEST(FindTextRandom, AgreesWithCharacterStepping) {
  // Few distinct bytes, many of them high, so that candidates on second bytes are common; the
  // second alphabet makes long runs of high bytes, with start positions deep inside them;
  // every fourth text is long enough for runs the search passes over 32 bytes at a time.
  const std::string mixed = "aA\\|\x87\x88\xD6\x5C\x41";
  const std::string mostlyHigh =
      "\x87\x88\xD6\xD0\xC4\x87\x88\xD6\xD0"
      "a";
  std::mt19937 random(20240501);
  auto pick = [&](const std::string& alphabet, std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s.push_back(alphabet[random() % alphabet.size()]);
    return s;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string& alphabet = round % 2 == 0 ? mixed : mostlyHigh;
    const std::size_t longest = round % 4 == 3 ? 160 : 40;
    const std::string text = pick(alphabet, random() % longest);
    const std::string pattern = pick(alphabet, random() % 4);
    const int start = static_cast<int>(random() % (longest + 4)) - 2;
    const bool ignoreCase = random() % 2 == 0;
    ASSERT_EQ(FindText(text, pattern, start, ignoreCase),
              SteppingReference(text, pattern, start, ignoreCase))
        << "round " << round << " pattern size " << pattern.size() << " start " << start;
  }
}

struct ReplaceCase {
  const char* name;
  std::string text;
  std::string from;
  std::string to;
  std::string expected;
};

class ReplaceTextTable : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTextTable, ReplacesEveryOccurrenceOnce) {
  const ReplaceCase& c = GetParam();
  EXPECT_EQ(ReplaceText(c.text, c.from, c.to), c.expected) << c.name;
  std::string inPlace = c.text;
  ReplaceTextInPlace(inPlace, c.from, c.to);
  EXPECT_EQ(inPlace, c.expected) << c.name << " (in place)";
}

std::vector<ReplaceCase> ReplaceCases() {
  SecondByteCharacters c;
  return {
      {"every occurrence", "a-b-c", "-", "+", "a+b+c"},
      {"left to right, no overlaps", "aaa", "aa", "b", "ba"},
      {"replacement holding the pattern", "aba", "a", "aa", "aabaa"},
      {"to empty", "a-b-", "-", "", "ab"},
      {"empty from leaves the text", "abc", "", "x", "abc"},
      {"empty text", "", "a", "b", ""},
      {"exact case", "Aa", "a", "b", "Ab"},
      {"second bytes left alone", c.backslash + "\\" + c.backslash, "\\", "/",
       c.backslash + "/" + c.backslash},
      {"whole characters", Gbk("中文中"), Gbk("中"), "x", "x" + Gbk("文") + "x"},
      // After a match that ends inside a character the pass goes on stepping from the text's
      // start: the next character's first byte is still found.
      {"pattern ending inside a character", Gbk("中中"), "\xD6", "x", "x\xD0x\xD0"},
      // In place, the text shrinks while the pass goes on: the characters are still stepped
      // from the text as it came.
      {"deletions among characters", Gbk("中<b>文</b>中<b>") + "\xD6", "<b>", "",
       Gbk("中文</b>中") + "\xD6"},
      {"a shorter replacement next to second bytes", c.backslash + "<<" + c.backslash + "<<", "<<",
       "\\", c.backslash + "\\" + c.backslash + "\\"},
  };
}
INSTANTIATE_TEST_SUITE_P(Table, ReplaceTextTable, testing::ValuesIn(ReplaceCases()));

}  // namespace
}  // namespace brisca
