// The command line, the row lines and the progress line's fitting, without a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/console.h"
#include "cli/output_text.h"
#include "cli/row_format.h"

namespace brisca::cli {
namespace {

// Checks, within the test process, how arguments become Options, how a ResultRow becomes a TSV or
// JSON line, how control characters are left out and how a line is cut to a number of terminal
// columns. Parse passes its arguments without a program name, and a test should look at ok()
// before it relies on the options. Row's cells and ToOutput's text are GBK bytes whatever the
// output encoding, and are converted on the way out. WithoutControls, DisplayWidth and
// FitToColumns instead take text that is already in the encoding passed with it.
ParsedOptions Parse(std::vector<std::string> args) {
  return ParseOptions(args);
}

TEST(CliOptions, AcceptsEveryOptionInBothSpellings) {
  const ParsedOptions parsed =
      Parse({"--source", "bt1", "--site=115网盘", "--encoding", "gbk", "--format=json",
             "--export-all", "/tmp/a", "--export-each=/tmp/b", "关键字"});
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  const Options& o = parsed.options;
  EXPECT_EQ(o.sourceId, "bt1");
  EXPECT_EQ(o.site, "115网盘");
  EXPECT_EQ(o.encoding, OutputEncoding::Gbk);
  EXPECT_EQ(o.format, RowFormat::Json);
  EXPECT_EQ(o.exportAllDir, "/tmp/a");
  EXPECT_EQ(o.exportEachDir, "/tmp/b");
  EXPECT_EQ(o.keyword, "关键字");

  const ParsedOptions diagnostic =
      Parse({"--diagnose", "--verbose", "--save-pages=/tmp/p", "kw", "--check-sources"});
  ASSERT_TRUE(diagnostic.ok()) << diagnostic.error;
  EXPECT_TRUE(diagnostic.options.diagnose);
  EXPECT_TRUE(diagnostic.options.verbose);
  EXPECT_TRUE(diagnostic.options.checkSources);
  EXPECT_EQ(diagnostic.options.savePagesDir, "/tmp/p");
  EXPECT_EQ(Parse({"--save-pages", "/tmp/q", "kw"}).options.savePagesDir, "/tmp/q");
  // The separate spelling must consume its value; otherwise "/tmp/q" would be taken as the keyword
  // and "kw" as a second one, which is refused.
  EXPECT_EQ(Parse({"--save-pages", "/tmp/q", "kw"}).options.keyword, "kw");
}

TEST(CliOptions, Defaults) {
  const ParsedOptions parsed = Parse({"kw"});
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed.options.sourceId, "web");
  EXPECT_EQ(parsed.options.encoding, OutputEncoding::Utf8);
  EXPECT_EQ(parsed.options.format, RowFormat::Tsv);
  EXPECT_TRUE(parsed.options.site.empty());
  // The export folders are unset by default, not empty; an empty folder name on the command line
  // is an error.
  EXPECT_FALSE(parsed.options.exportAllDir);
  EXPECT_FALSE(parsed.options.exportEachDir);
}

TEST(CliOptions, SourceNames) {
  for (const std::string name : {"web", "share", "bt1", "bt2"}) {
    const ParsedOptions parsed = Parse({"--source", name, "kw"});
    ASSERT_TRUE(parsed.ok()) << name;
    EXPECT_EQ(parsed.options.sourceId, name) << name;
  }
}

TEST(CliOptions, KeywordAfterDoubleDashMayLookLikeAnOption) {
  const ParsedOptions parsed = Parse({"--format", "json", "--", "--source"});
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed.options.keyword, "--source");
  // The "--source" after the double dash must not also act as an option, so the source stays at
  // its default.
  EXPECT_EQ(parsed.options.sourceId, "web");
  // A lone "-" is a keyword, and the keyword may come before the options.
  EXPECT_EQ(Parse({"-"}).options.keyword, "-");
  EXPECT_EQ(Parse({"kw", "--source", "share"}).options.sourceId, "share");
}

TEST(CliOptions, MissingKeywordIsNotAnError) {
  const ParsedOptions parsed = Parse({"--source", "web"});
  EXPECT_TRUE(parsed.ok());
  EXPECT_FALSE(parsed.options.keyword);
  // An empty argument counts as a given keyword, so a caller can tell "" from no keyword at all.
  EXPECT_EQ(Parse({""}).options.keyword, "");
}

TEST(CliOptions, RefusesBadCommandLines) {
  // The rows cover unknown names, unknown or empty values, a value missing at the end, a second
  // keyword, and flags given a value. The last three use known options with their values present;
  // what is refused is how they go together, such as --diagnose with --source all.
  const std::vector<std::vector<std::string>> cases = {
      {"--sauce", "web", "kw"},
      {"--source", "bt3", "kw"},
      {"--source"},
      {"--encoding", "big5", "kw"},
      {"--format", "csv", "kw"},
      {"--export-all", "", "kw"},
      {"--export-each=", "kw"},
      {"one", "two"},
      {"-x", "kw"},
      {"--source=", "kw"},
      {"--help=yes"},
      {"kw", "--site"},
      {"kw", "--save-pages"},
      {"--save-pages=", "kw"},
      {"--diagnose=yes", "kw"},
      {"--diagnose", "--source", "all", "kw"},
      {"--verbose", "--check-links", "kw"},
      {"--save-pages", "/tmp/p", "--source", "web,bt1", "kw"},
  };
  for (const auto& args : cases) {
    const ParsedOptions parsed = Parse(args);
    EXPECT_FALSE(parsed.ok()) << testing::PrintToString(args);
  }
}

TEST(CliOptions, ParallelIsAWholeNumberFrom1To16) {
  EXPECT_EQ(Parse({"kw"}).options.parallel, 4);
  // A leading zero is allowed, so "09" is 9, yet "016" below is refused although it would also be
  // in range.
  for (const auto& [text, value] :
       std::vector<std::pair<std::string, int>>{{"1", 1}, {"2", 2}, {"09", 9}, {"16", 16}}) {
    const ParsedOptions parsed = Parse({"--parallel", text, "kw"});
    ASSERT_TRUE(parsed.ok()) << text << ": " << parsed.error;
    EXPECT_EQ(parsed.options.parallel, value) << text;
  }
  EXPECT_EQ(Parse({"--parallel=8", "kw"}).options.parallel, 8);
  for (const std::string text : {"0", "17", "100", "-1", "+4", "4x", "x", "", " 4", "016"}) {
    const ParsedOptions parsed = Parse({"--parallel", text, "kw"});
    EXPECT_FALSE(parsed.ok()) << text;
    // "-1" and "" are taken as the option's value and fail the range check with this message.
    // "needs a value" is kept for an argument that is not there.
    EXPECT_EQ(parsed.error, "--parallel must be a number from 1 to 16: " + text);
  }
  EXPECT_EQ(Parse({"kw", "--parallel"}).error, "option --parallel needs a value");
}

ResultRow Row(std::string number, std::string title, std::string address) {
  return ResultRow{{std::move(number), std::move(title), std::move(address)}};
}

TEST(CliRowFormat, TsvInBothEncodings) {
  // 你好 in GBK, with a tab, a CR and an LF inside the cells.
  const ResultRow row = Row("7", "\xC4\xE3\t\xBA\xC3\r\nx", "http://h/a b\tc");
  // Each tab, CR or LF inside a cell becomes one space, so CR LF leaves two. The only tabs left
  // are the two separators, which keeps the row at three columns on one line.
  EXPECT_EQ(FormatTsvRow(row, OutputEncoding::Utf8), "7\t你 好  x\thttp://h/a b c");
  EXPECT_EQ(FormatTsvRow(row, OutputEncoding::Gbk), "7\t\xC4\xE3 \xBA\xC3  x\thttp://h/a b c");
  EXPECT_EQ(FormatTsvRow(Row("", "", ""), OutputEncoding::Utf8), "\t\t");
}

TEST(CliRowFormat, JsonEscapesWhatJsonRequires) {
  const ResultRow row = Row("12", "a\"b\\c\x01\x1f\x7f\t\r\n\b\f", "magnet:?xt=urn:btih:AB&dn=x");
  EXPECT_EQ(FormatJsonRow(row, OutputEncoding::Utf8),
            "{\"number\":12,\"title\":\"a\\\"b\\\\c\\u0001\\u001F\\u007F\\t\\r\\n\\b\\f\","
            "\"address\":\"magnet:?xt=urn:btih:AB&dn=x\"}");
}

TEST(CliRowFormat, JsonNumberIsANumberOnlyWhenItIsOne) {
  EXPECT_EQ(FormatJsonRow(Row("1", "t", "a"), OutputEncoding::Utf8),
            "{\"number\":1,\"title\":\"t\",\"address\":\"a\"}");
  EXPECT_EQ(FormatJsonRow(Row("", "t", "a"), OutputEncoding::Utf8),
            "{\"number\":\"\",\"title\":\"t\",\"address\":\"a\"}");
  // JSON allows no leading zero in a number, so "01" is written as a string to keep the line
  // parseable and the zero visible.
  EXPECT_EQ(FormatJsonRow(Row("01", "t", "a"), OutputEncoding::Utf8),
            "{\"number\":\"01\",\"title\":\"t\",\"address\":\"a\"}");
}

TEST(CliRowFormat, GbkJsonKeepsSecondBytesThatLookLikeBackslashes) {
  // 乗 is 81 5C in GBK: its second byte is the backslash's byte value.
  const ResultRow row = Row("3", "\x81\x5C\\\"", "x");
  // The title is 81 5C, a real backslash and a quote. Escaping goes by character: 81 5C passes
  // unchanged, then the backslash is doubled and the quote gets one. Escaping by byte would double
  // the 5C inside 乗 and damage the text.
  EXPECT_EQ(FormatJsonRow(row, OutputEncoding::Gbk),
            "{\"number\":3,\"title\":\"\x81\x5C\\\\\\\"\",\"address\":\"x\"}");
  EXPECT_EQ(FormatJsonRow(row, OutputEncoding::Utf8),
            "{\"number\":3,\"title\":\"乗\\\\\\\"\",\"address\":\"x\"}");
}

TEST(CliRowFormat, GbkLeadByteWithoutItsSecondByteBecomesAQuestionMark) {
  // A cut character must not swallow the quote or tab printed after it.
  EXPECT_EQ(FormatJsonRow(Row("1", "ab\xC4", "\xC4\""), OutputEncoding::Gbk),
            "{\"number\":1,\"title\":\"ab?\",\"address\":\"?\\\"\"}");
  EXPECT_EQ(FormatTsvRow(Row("1", "\xC4", "x"), OutputEncoding::Gbk), "1\t?\tx");
}

TEST(CliTerminalText, ControlCharactersAreFoundByCharacterAndLeftOut) {
  struct Case {
    const char* name;
    std::string text;  // in `encoding`
    OutputEncoding encoding;
    // Removes tab, CR and LF like the other controls.
    std::string dropped;  // LineBreaks::Drop
    // Turns each tab, CR or LF into one space; the other controls are still removed.
    std::string cell;     // LineBreaks::AsSpaces
  };
  // Some literals are split because a hex escape takes in every hex digit after it: "\x9B"
  // followed by "2", or "\x85" followed by "b", would be read as one longer escape.
  const std::vector<Case> cases = {
      {"a title that sets the terminal's title, then clears the screen", "\x1b]0;x\x07t\x1b[2J\x7f",
       OutputEncoding::Utf8, "]0;xt[2J", "]0;xt[2J"},
      {"C1 controls of UTF-8 (CSI U+009B, NEL U+0085); U+00A0 and U+0100 stay",
       "a\xC2\x9B"
       "2J\xC2\x85"
       "b\xC2\xA0\xC4\x80",
       OutputEncoding::Utf8, "a2Jb\xC2\xA0\xC4\x80", "a2Jb\xC2\xA0\xC4\x80"},
      {"tab, CR and LF", "a\tb\r\nc", OutputEncoding::Utf8, "abc", "a b  c"},
      {"Chinese text is no control", "标题", OutputEncoding::Utf8, "标题", "标题"},
      // 丂 is 81 40, 汙 9B 40: lead bytes in the C1 range, whole characters of GBK; 乗 81 5C.
      {"GBK lead bytes 0x81 to 0x9F", "\x81\x40\x9B\x40\x81\x5C", OutputEncoding::Gbk,
       "\x81\x40\x9B\x40\x81\x5C", "\x81\x40\x9B\x40\x81\x5C"},
      {"GBK with controls between characters", "\x1b[2J\x81\x40\x07\t\xC4\xE3\x7f",
       OutputEncoding::Gbk, "[2J\x81\x40\xC4\xE3", "[2J\x81\x40 \xC4\xE3"},
      {"a broken UTF-8 sequence is kept as it came", "a\xC2", OutputEncoding::Utf8, "a\xC2",
       "a\xC2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the control character itself goes. The printable rest of an escape sequence, such as
    // "[2J", stays as plain text, which a terminal no longer acts on without the ESC.
    EXPECT_EQ(WithoutControls(c.text, c.encoding, LineBreaks::Drop), c.dropped);
    EXPECT_EQ(WithoutControls(c.text, c.encoding, LineBreaks::AsSpaces), c.cell);
  }
}

TEST(CliTerminalText, RowsAndLinesLeaveControlsOutWhileJsonEscapesThem) {
  // A GBK title with an escape sequence and a BEL; 你 is C4 E3.
  const ResultRow row = Row("1", "\x1b]0;\xC4\xE3\x07\x1b[2J", "http://h/\x1b[Ka");
  EXPECT_EQ(FormatTsvRow(row, OutputEncoding::Utf8), "1\t]0;你[2J\thttp://h/[Ka");
  EXPECT_EQ(FormatTsvRow(row, OutputEncoding::Gbk), "1\t]0;\xC4\xE3[2J\thttp://h/[Ka");
  EXPECT_EQ(FormatJsonRow(row, OutputEncoding::Utf8),
            "{\"number\":1,\"title\":\"\\u001B]0;你\\u0007\\u001B[2J\",\"address\":"
            "\"http://h/\\u001B[Ka\"}");
  // The tab disappears here, where a TSV cell would show a space: ToOutput drops line breaks and
  // tabs.
  EXPECT_EQ(ToOutput("\x1b[2J\xC4\xE3\t", OutputEncoding::Utf8), "[2J你");
}

TEST(CliConsole, WidthAndFitting) {
  struct Case {
    std::string text;
    OutputEncoding encoding;
    int width;
    int columns;
    std::string fitted;
  };
  // Chinese characters and the ideographic space take two columns, ASCII one: "搜索中 1/2" is 3 * 2 +
  // 4 = 10. In 7 columns the three characters and the space fit exactly; in 5 the third character
  // would end at 6, so the text stops at 4 and one column stays unused.
  const std::vector<Case> cases = {
      {"abc", OutputEncoding::Utf8, 3, 2, "ab"},
      {"搜索中 1/2", OutputEncoding::Utf8, 10, 7, "搜索中 "},
      {"搜索中 1/2", OutputEncoding::Utf8, 10, 5, "搜索"},  // never half a wide character
      {"!　丨", OutputEncoding::Utf8, 5, 4, "!　"},
      {"\xCB\xD1\xCB\xF7x", OutputEncoding::Gbk, 5, 3, "\xCB\xD1"},
      {"ab", OutputEncoding::Utf8, 2, 0, ""},
  };
  for (const Case& c : cases) {
    // The encoding decides what one character is: the five GBK bytes of the fifth case are two
    // wide characters and an "x", again 5 columns, and a cut at 3 keeps one whole pair.
    EXPECT_EQ(DisplayWidth(c.text, c.encoding), c.width) << c.text;
    EXPECT_EQ(FitToColumns(c.text, c.encoding, c.columns), c.fitted) << c.text;
  }
}

}  // namespace
}  // namespace brisca::cli
