// TextBetween and TextLeftOf, the marker helpers the sources cut pages with.
#include <gtest/gtest.h>

#include <string>

#include "text/gbk.h"
#include "text/text_search.h"

namespace brisca {
namespace {

// A marker may hold this placeholder where the page has a double quote; the text searched is not
// translated, so the same characters in a page match nothing.
const std::string& Quote() {
  static const std::string kQuote = Gbk("#引号");
  return kQuote;
}

struct BetweenCase {
  const char* name;
  std::string text;
  std::string left;
  std::string right;
  // Counts bytes from 1, not characters, so it can point into the middle of a two-byte one.
  int start;
  bool caseSensitive;
  std::string expected;
};

class TextBetweenTable : public testing::TestWithParam<BetweenCase> {};

TEST_P(TextBetweenTable, CutsTheRightPiece) {
  const BetweenCase& c = GetParam();
  EXPECT_EQ(TextBetween(c.text, c.left, c.right, c.start, c.caseSensitive), c.expected) << c.name;
}

// In the first text the opening bold tag begins at byte 2, so start 3 skips it and finds "two". 億
// ends in the byte of | and 嘰 in that of a backslash, which a plain byte search would take for the
// marker. With start 2, inside 嘰, the search steps over that second byte and finds its left marker
// at byte 3. An absent marker and an empty piece both give an empty string.
std::vector<BetweenCase> BetweenCases() {
  const std::string twoBold = "x<b>one</b> y <b>two</b>";
  const std::string bar = Gbk("億");
  const std::string backslash = Gbk("嘰");
  return {
      {"first element", twoBold, "<b>", "</b>", 1, false, "one"},
      {"start after the first left marker", twoBold, "<b>", "</b>", 3, false, "two"},
      {"start past the end", twoBold, "<b>", "</b>", 100, false, ""},
      {"left marker absent", twoBold, "<i>", "</b>", 1, false, ""},
      {"right marker absent", twoBold, "<b>", "</i>", 1, false, ""},
      {"right marker only before the left", "</b>text<b>more", "<b>", "</b>", 1, false, ""},
      {"adjacent markers", "<b></b>", "<b>", "</b>", 1, false, ""},
      {"empty left marker", "a=1; b=2", "", ";", 1, false, "a=1"},
      {"empty right marker", "<b>one</b>", "<b>", "", 1, false, ""},
      {"capitals find lower case by default", "<TITLE>Hi</TITLE>", "<title>", "</title>", 1, false,
       "Hi"},
      {"case sensitive when asked", "<TITLE>Hi</TITLE>", "<title>", "</title>", 1, true, ""},
      {"right marker from the end of the left", "aXa", "a", "a", 1, false, "X"},
      {"one-byte marker never a second byte", "[" + bar + "|]", "[", "|", 1, false, bar},
      {"left marker never a second byte", backslash + "\\v\\", "\\", "\\", 1, false, "v"},
      {"start on a second byte is no first byte", backslash + "\\v\\", "\\", "\\", 2, false, "v"},
      // Characters in the rest are stepped from its first byte: a left marker ending on a
      // lead byte makes the following second byte the start of the rest.
      {"rest stepped from its own start", "a\x87\\b\\", "a\x87", "\\", 1, false, ""},
      {"placeholder in the left marker", "<a href=\"x.html\">", "href=" + Quote(), Quote(), 1,
       false, "x.html"},
      {"placeholder in both markers", "k=\"v\";", Quote(), Quote() + ";", 1, false, "v"},
      {"placeholder is not found as text", "href=#" + Gbk("引号") + "x\"", "href=" + Quote(), "\"",
       1, false, ""},
  };
}
INSTANTIATE_TEST_SUITE_P(Table, TextBetweenTable, testing::ValuesIn(BetweenCases()));

struct LeftOfCase {
  const char* name;
  std::string text;
  std::string marker;
  int start;
  // Opposite sense to caseSensitive above: false is an exact match here, but there it ignores
  // case.
  bool ignoreCase;
  std::string expected;
};

class TextLeftOfTable : public testing::TestWithParam<LeftOfCase> {};

TEST_P(TextLeftOfTable, GivesTheTextBeforeTheMarker) {
  const LeftOfCase& c = GetParam();
  EXPECT_EQ(TextLeftOf(c.text, c.marker, c.start, c.ignoreCase), c.expected) << c.name;
}

// The start only moves the search: in a;b;c start 3 passes the first semicolon and finds the one
// at byte 4, yet the result runs from the text's first byte, a;b. A marker at the first byte gives
// the same empty result as an absent one.
std::vector<LeftOfCase> LeftOfCases() {
  const std::string backslash = Gbk("嘰");
  return {
      {"cookie line", "a=1; path=/", ";", 1, false, "a=1"},
      {"marker absent", "a=1", ";", 1, false, ""},
      {"marker at the first byte", ";a", ";", 1, false, ""},
      {"exact by default", "sid=1; Path=/", "path", 1, false, ""},
      {"folded when asked", "sid=1; Path=/", "path", 1, true, "sid=1; "},
      {"counted from the start of the text", "a;b;c", ";", 3, false, "a;b"},
      {"start zero counts as one", "a;b", ";", 0, false, "a"},
      {"start past the end", "a;b", ";", 9, false, ""},
      {"empty marker", "abc", "", 1, false, ""},
      {"marker never a second byte", backslash + "\\x", "\\", 1, false, backslash},
      {"start on a second byte is no first byte", backslash + "\\x", "\\", 2, false, backslash},
  };
}
INSTANTIATE_TEST_SUITE_P(Table, TextLeftOfTable, testing::ValuesIn(LeftOfCases()));

TEST(TextBetween, TakesAPieceOfALargePage) {
  std::string page(300000, 'a');
  page += "<span class=\"count\">1,234</span>";
  page += std::string(1000, 'b');
  // Start and case are left to their defaults, byte 1 and ignoring case, so SPAN in the marker
  // finds span in the page.
  EXPECT_EQ(TextBetween(page, Gbk("<SPAN class=#引号count#引号>"), "</span>"), "1,234");
}

}  // namespace
}  // namespace brisca
