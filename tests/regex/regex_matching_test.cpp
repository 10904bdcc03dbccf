// Matching semantics of RegexMatcher: options, numbering, failures, GBK texts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

#include "regex/regex_matcher.h"
#include "text/gbk.h"

namespace brisca {
namespace {

std::vector<std::string> Groups(const RegexMatcher& m, int group) {
  std::vector<std::string> texts;
  for (int i = 1; i <= m.MatchCount(); ++i) texts.push_back(m.SubMatch(i, group));
  return texts;
}

std::vector<std::string> Matches(const RegexMatcher& m) {
  std::vector<std::string> texts;
  for (int i = 1; i <= m.MatchCount(); ++i) texts.push_back(m.MatchText(i));
  return texts;
}

TEST(RegexMatching, SubjectWithoutMatchIsSuccessWithNoMatches) {
  RegexMatcher m;
  EXPECT_TRUE(m.Execute("<b>(.*?)</b>", "nothing marked here"));
  EXPECT_EQ(m.MatchCount(), 0);
  EXPECT_EQ(m.SubMatchCount(), 0);
  EXPECT_EQ(m.MatchText(1), "");
  EXPECT_EQ(m.SubMatch(1, 1), "");
  EXPECT_EQ(m.ReplaceMatches("x"), "nothing marked here");
}

TEST(RegexMatching, LettersIgnoreCaseUnlessCaseSensitive) {
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("hello world", "Say HELLO World, hello world"));
  EXPECT_EQ(Matches(m), (std::vector<std::string>{"HELLO World", "hello world"}));
  ASSERT_TRUE(m.Execute("hello world", "Say HELLO World, hello world", true));
  EXPECT_EQ(Matches(m), (std::vector<std::string>{"hello world"}));
}

TEST(RegexMatching, CaselessMatchingFoldsNonAsciiLetters) {
  struct Case {
    const char* pattern;
    const char* subject;
  };
  for (const Case& c : {Case{"α", "Α"}, Case{"Α", "α"}, Case{"б", "Б"}, Case{"[а-я]+", "ДОМ"}}) {
    SCOPED_TRACE(c.pattern);
    RegexMatcher m;
    ASSERT_TRUE(m.Execute(Gbk(c.pattern), Gbk(c.subject)));
    EXPECT_EQ(m.MatchText(1), Gbk(c.subject));
    ASSERT_TRUE(m.Execute(Gbk(c.pattern), Gbk(c.subject), true));
    EXPECT_EQ(m.MatchCount(), 0);
  }
}

TEST(RegexMatching, WordClassesStayAscii) {
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("\\w+", Gbk("中文abc_9数据")));
  EXPECT_EQ(Matches(m), (std::vector<std::string>{"abc_9"}));
  ASSERT_TRUE(m.Execute("\\bx", Gbk("中x")));  // a Chinese character is no word character
  EXPECT_EQ(m.MatchCount(), 1);
}

TEST(RegexMatching, LazyGroupStopsAtTheFirstPossibleEnd) {
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("<b>(.*?)</b>", "<b>first</b> and <b>second</b>"));
  EXPECT_EQ(Groups(m, 1), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(Matches(m), (std::vector<std::string>{"<b>first</b>", "<b>second</b>"}));
}

TEST(RegexMatching, OnlyALineFeedEndsALine) {
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("<b>(.*?)</b>", "<b>one\ntwo</b> <b>three</b>"));
  EXPECT_EQ(Groups(m, 1), (std::vector<std::string>{"three"}));
  ASSERT_TRUE(m.Execute("<b>(.*?)</b>", "<b>one\rtwo</b>"));
  EXPECT_EQ(Groups(m, 1), (std::vector<std::string>{"one\rtwo"}));
}

TEST(RegexMatching, DotTakesAWholeChineseCharacter) {
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("^(.)(.)$", Gbk("中文")));
  EXPECT_EQ(m.SubMatch(1, 1), Gbk("中"));
  EXPECT_EQ(m.SubMatch(1, 2), Gbk("文"));
  ASSERT_TRUE(m.Execute("a.b", Gbk("a中b")));
  EXPECT_EQ(m.MatchCount(), 1);
}

TEST(RegexMatching, SecondBytesOfChineseCharactersAreNoLetters) {
  // 俠 is 82 62 and 乗 is 81 5C in GBK: a byte-wise engine would find "b" and "\" in them.
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("b", Gbk("俠")));
  EXPECT_EQ(m.MatchCount(), 0);
  ASSERT_TRUE(m.Execute("\\\\", Gbk("乗")));
  EXPECT_EQ(m.MatchCount(), 0);
  ASSERT_TRUE(m.Execute("\\[(.*?)\\]", Gbk("[俠客乗]")));
  EXPECT_EQ(m.SubMatch(1, 1), Gbk("俠客乗"));
}

TEST(RegexMatching, BytesThatAreNoGbkCharacterComeBackAsTheyWere) {
  // A lone 0x80, 0xFF, and a first byte followed by a byte that cannot follow it: each is one
  // character of its own, and a title holding them is returned unchanged.
  const std::string odd = "a\x80\xFF\x81";
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("<b>(.*?)</b>", "<b>" + odd + "</b><b>\xD6\xD0</b>"));
  ASSERT_EQ(m.MatchCount(), 2);
  EXPECT_EQ(m.SubMatch(1, 1), odd);
  EXPECT_EQ(m.SubMatch(2, 1), Gbk("中"));
  ASSERT_TRUE(m.Execute("^(.)(.)(.)(.)</b>", odd + "</b>"));
  EXPECT_EQ(m.SubMatch(1, 4), "\x81");
}

TEST(RegexMatching, ChineseTitlesComeBackByteForByte) {
  const std::string title = Gbk("【高清】三体·第一季 2013 《全集》.mkv");
  RegexMatcher m;
  ASSERT_TRUE(m.Execute(Gbk("标题：(.*?)。"), Gbk("标题：") + title + Gbk("。其它")));
  ASSERT_EQ(m.MatchCount(), 1);
  EXPECT_EQ(m.SubMatch(1, 1), title);
  EXPECT_EQ(m.MatchText(1), Gbk("标题：") + title + Gbk("。"));
}

TEST(RegexMatching, NumbersOutOfRangeGiveEmptyTextsAndLeavePositionAlone) {
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("<b>(.*?)</b>", "<b>one</b><b>two</b>"));
  ASSERT_EQ(m.MatchCount(), 2);
  ASSERT_EQ(m.SubMatchCount(), 1);
  const std::pair<int, int> outOfRange[] = {{3, 1}, {1, 2}, {0, 1}, {1, 0}, {-1, 1}, {1, -1}};
  for (const auto& [match, group] : outOfRange) {
    SCOPED_TRACE(testing::Message() << match << "," << group);
    int position = -7;
    EXPECT_EQ(m.SubMatch(match, group, &position), "");
    EXPECT_EQ(position, -7);
  }
  int position = -7;
  EXPECT_EQ(m.MatchText(0, &position), "");
  EXPECT_EQ(m.MatchText(3, &position), "");
  EXPECT_EQ(position, -7);
}

TEST(RegexMatching, GroupsThatTookNoPartAreEmpty) {
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("(a)?(b)", "b ab"));
  ASSERT_EQ(m.MatchCount(), 2);
  EXPECT_EQ(m.SubMatchCount(), 2);
  EXPECT_EQ(m.SubMatch(1, 1), "");
  EXPECT_EQ(m.SubMatch(1, 2), "b");
  EXPECT_EQ(m.SubMatch(2, 1), "a");
  // A back reference to such a group matches the empty text, as in the scripting dialect.
  ASSERT_TRUE(m.Execute("(a)?\\1b", "b"));
  EXPECT_EQ(m.MatchCount(), 1);
}

TEST(RegexMatching, SecondExecuteDiscardsTheFirst) {
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("(\\d)", "1 2 3"));
  ASSERT_EQ(m.MatchCount(), 3);
  ASSERT_TRUE(m.Execute("([a-z]+)", "x 1 2 3"));
  EXPECT_EQ(m.MatchCount(), 1);
  EXPECT_EQ(m.SubMatch(1, 1), "x");
  EXPECT_EQ(m.SubMatch(2, 1), "");
  EXPECT_EQ(m.PatternText(), "([a-z]+)");
  EXPECT_EQ(m.ReplaceMatches("y"), "y 1 2 3");
}

TEST(RegexMatching, BadPatternFailsSilently) {
  for (const char* pattern : {"(", "[a", "a{2,1}", "*a", "\\", "(?<", "(*UCP)\\w"}) {
    SCOPED_TRACE(pattern);
    RegexMatcher m;
    ASSERT_TRUE(m.Execute("(a)", "a a"));
    EXPECT_FALSE(m.Execute(pattern, "a a"));
    EXPECT_EQ(m.MatchCount(), 0);
    EXPECT_EQ(m.SubMatchCount(), 0);
    EXPECT_EQ(m.MatchText(1), "");
    EXPECT_EQ(m.SubMatch(1, 1), "");
    EXPECT_EQ(m.ReplaceMatches("x"), "");
    EXPECT_EQ(m.PatternText(), pattern);
  }
}

TEST(RegexMatching, LastFailureSaysWhyThereAreNoMatches) {
  const auto past = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  const auto never = std::chrono::steady_clock::time_point::max();
  struct Case {
    const char* name;
    const char* pattern;
    std::string subject;
    std::chrono::steady_clock::time_point deadline;
    RegexMatcher::Failure failure;
  };
  const Case cases[] = {
      {"matched", "(a)", "a a", past, RegexMatcher::Failure::kNone},
      {"no match is no failure", "x", "aaa", never, RegexMatcher::Failure::kNone},
      {"bad pattern", "(", "a", never, RegexMatcher::Failure::kBadPattern},
      // One start position backtracks past the engine's match limit.
      {"engine limit", "(a+)+$", std::string(40, 'a') + "b", never,
       RegexMatcher::Failure::kEngineLimit},
      // Each start position is cheap, but there are many of them and the time is up.
      {"out of time", "a*[bc]", std::string(5000, 'a'), past, RegexMatcher::Failure::kOutOfTime},
      {"no deadline", "a*[bc]", std::string(5000, 'a'), never, RegexMatcher::Failure::kNone},
  };
  RegexMatcher m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(m.Execute("(b)", "b"));
    m.SetDeadline(c.deadline);
    EXPECT_EQ(m.Execute(c.pattern, c.subject), c.failure == RegexMatcher::Failure::kNone);
    EXPECT_EQ(m.LastFailure(), c.failure);
    if (c.failure != RegexMatcher::Failure::kNone) {
      EXPECT_EQ(m.MatchCount(), 0);
      EXPECT_EQ(m.SubMatch(1, 1), "");
    }
  }
}

TEST(RegexMatching, ReadingBeforeAnyExecuteGivesNothing) {
  const RegexMatcher m;
  int position = -7;
  EXPECT_EQ(m.MatchCount(), 0);
  EXPECT_EQ(m.SubMatchCount(), 0);
  EXPECT_EQ(m.PatternText(), "");
  EXPECT_EQ(m.ReplaceMatches("x"), "");
  EXPECT_EQ(m.MatchText(1, &position), "");
  EXPECT_EQ(m.SubMatch(1, 1, &position), "");
  EXPECT_EQ(position, -7);
}

TEST(RegexMatching, AnchorsMeetLineEndsOnlyInMultilineMode) {
  const std::string lines = "one\ntwo\r\nthree\n";
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("^(\\w+)", lines));
  EXPECT_EQ(Groups(m, 1), (std::vector<std::string>{"one", "two", "three"}));
  ASSERT_TRUE(m.Execute("(\\w+)$", lines));  // "$" also meets a CR LF
  EXPECT_EQ(Groups(m, 1), (std::vector<std::string>{"one", "two", "three"}));

  ASSERT_TRUE(m.Execute("^(\\w+)", lines, false, false));
  EXPECT_EQ(Groups(m, 1), (std::vector<std::string>{"one"}));
  // Without multiline "$" is the very end only, not before a final line feed.
  ASSERT_TRUE(m.Execute("(\\w+)$", lines, false, false));
  EXPECT_EQ(m.MatchCount(), 0);
  ASSERT_TRUE(m.Execute("(\\w+)$", "one\nthree", false, false));
  EXPECT_EQ(Groups(m, 1), (std::vector<std::string>{"three"}));
}

TEST(RegexMatching, GlobalFalseKeepsTheFirstMatchOnly) {
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("(\\d+)", "10 20 30", false, true, false));
  EXPECT_EQ(Groups(m, 1), (std::vector<std::string>{"10"}));
}

TEST(RegexMatching, EmptyMatchesMoveOnOneWholeCharacter) {
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("x*", Gbk("a中b")));
  EXPECT_EQ(Matches(m), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(m.ReplaceMatches("-"), Gbk("-a-中-b-"));
  // After an empty match the search goes on at the next character, where a longer match
  // may start; the scripting engine gives these counts too.
  ASSERT_TRUE(m.Execute("b*", "ab"));
  EXPECT_EQ(Matches(m), (std::vector<std::string>{"", "b", ""}));
  ASSERT_TRUE(m.Execute("a*?", "aa"));
  EXPECT_EQ(m.MatchCount(), 3);
}

TEST(RegexMatching, ScriptDialectEscapesAndClasses) {
  struct Case {
    const char* pattern;
    std::string subject;
    int count;
  };
  const Case cases[] = {
      {"\\u4e2d", Gbk("中文中"), 2},  // \uXXXX names a character
      {"\\x41", "AaB", 2},            // \xXX, caseless
      {"[]", "abc", 0},               // an empty class matches nothing
      {"[^]", "a\nb", 3},             // its negation matches anything, a line feed too
      {"\\s", "a b\tc\nd", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    RegexMatcher m;
    ASSERT_TRUE(m.Execute(c.pattern, c.subject));
    EXPECT_EQ(m.MatchCount(), c.count);
  }
}

TEST(RegexMatching, TextsEndAtTheirFirstZeroByte) {
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("ab", std::string("ab\0ab", 5)));
  EXPECT_EQ(m.MatchCount(), 1);
  EXPECT_EQ(m.ReplaceMatches(std::string("x\0y", 3)), "x");
}

TEST(RegexMatching, LongLazySpansAndDeepBacktrackingStillMatch) {
  const std::string inner(300000, 'x');
  RegexMatcher m;
  ASSERT_TRUE(m.Execute("<b>(.*?)</b>", "<b>" + inner + "</b>"));
  ASSERT_EQ(m.MatchCount(), 1);
  EXPECT_EQ(m.SubMatch(1, 1), inner);

  // A group repeated 200000 times needs more backtracking room than the JIT stack gives.
  std::string alternating;
  for (int i = 0; i < 100000; ++i) alternating += "ab";
  ASSERT_TRUE(m.Execute("^(a|b)*c", alternating + "c"));
  ASSERT_EQ(m.MatchCount(), 1);
  EXPECT_EQ(m.SubMatch(1, 1), "b");
  EXPECT_EQ(m.MatchText(1).size(), alternating.size() + 1);
}

TEST(RegexMatching, MovedMatcherKeepsItsMatchesAndTheSourceStartsAfresh) {
  RegexMatcher source;
  ASSERT_TRUE(source.Execute("<b>(.*?)</b>", "<b>one</b><b>two</b>"));
  RegexMatcher moved(std::move(source));
  EXPECT_EQ(Groups(moved, 1), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(moved.PatternText(), "<b>(.*?)</b>");

  // NOLINTBEGIN(bugprone-use-after-move): a moved-from matcher is specified to be usable.
  EXPECT_EQ(source.MatchCount(), 0);
  EXPECT_EQ(source.PatternText(), "");
  EXPECT_EQ(source.SubMatch(1, 1), "");
  ASSERT_TRUE(source.Execute("(\\d)", "7"));
  EXPECT_EQ(source.SubMatch(1, 1), "7");
  // NOLINTEND(bugprone-use-after-move)

  RegexMatcher assigned;
  ASSERT_TRUE(assigned.Execute("z", "zzz"));
  assigned = std::move(moved);
  EXPECT_EQ(Groups(assigned, 1), (std::vector<std::string>{"one", "two"}));
}

// Several matchers over one RegexSubject give what each would give over the text alone, in
// either engine form (a plain pattern and one with a Chinese literal), positions included, and
// keep their matches after the subject and the other matcher have moved on.
TEST(RegexMatching, MatchersSharingASubjectMatchAsAlone) {
  const std::string page =
      Gbk("<a href=\"x1\">资料一</a>\x81<a href=\"x2\">资料二</a>") + std::string("\0tail", 5);
  const std::vector<std::string> patterns = {"href=\"(.*?)\"", ">(.*?)</a>", Gbk("资料(.)"),
                                             "\\u8d44(.)"};
  std::vector<RegexMatcher> shared(patterns.size());
  {
    const RegexSubject subject(page);
    for (std::size_t i = 0; i < patterns.size(); ++i) {
      ASSERT_TRUE(shared[i].Execute(patterns[i], subject));
    }
  }
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    SCOPED_TRACE(i);
    RegexMatcher alone;
    ASSERT_TRUE(alone.Execute(patterns[i], page));
    ASSERT_EQ(shared[i].MatchCount(), 2);
    ASSERT_EQ(alone.MatchCount(), 2);
    for (int j = 1; j <= 2; ++j) {
      int sharedAt = -1, aloneAt = -1;
      EXPECT_EQ(shared[i].SubMatch(j, 1, &sharedAt), alone.SubMatch(j, 1, &aloneAt));
      EXPECT_EQ(sharedAt, aloneAt);
    }
    EXPECT_EQ(shared[i].ReplaceMatches("[$1]"), alone.ReplaceMatches("[$1]"));
  }
  EXPECT_EQ(Groups(shared[0], 1), (std::vector<std::string>{"x1", "x2"}));
  EXPECT_EQ(Groups(shared[2], 1), (std::vector<std::string>{Gbk("一"), Gbk("二")}));
  // A matcher that had shared a subject goes on to a text of its own; the other keeps its.
  ASSERT_TRUE(shared[0].Execute("(\\d)", "7"));
  EXPECT_EQ(Groups(shared[0], 1), std::vector<std::string>{"7"});
  EXPECT_EQ(Groups(shared[1], 1), (std::vector<std::string>{Gbk("资料一"), Gbk("资料二")}));
}

}  // namespace
}  // namespace brisca
