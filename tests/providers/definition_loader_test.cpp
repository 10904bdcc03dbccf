// Reading definition files: the built-ins, what a printed definition reads back as, and the
// message each kind of bad file is refused with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "providers/builtin_definitions.h"
#include "providers/definition_loader.h"
#include "providers/definition_writer.h"
#include "providers/source_interpreter.h"
#include "providers/source_registry.h"
#include "providers/text_cleaners.h"
#include "text/gbk.h"

namespace brisca {
namespace {

// A small valid definition; the cases below change one line of it (lines numbered from 1).
const std::vector<std::string> kMinimal = {
    "schema = 1",                                      // 1
    "id = \"x\"",                                      // 2
    "name = \"X源\"",                                  // 3
    "revision = 1",                                    // 4
    "host = \"example.invalid\"",                      // 5
    "encoding = \"utf-8\"",                            // 6
    "pacing = \"page\"",                               // 7
    "",                                                // 8
    "[count]",                                         // 9
    "address = \"http://{host}/c/{keyword}\"",         // 10
    "steps = [{ between = ['<b>', '</b>'] }]",         // 11
    "",                                                // 12
    "[results]",                                       // 13
    "address = \"http://{host}/p/{keyword}/{page}\"",  // 14
    "title_pattern = 't=\"(.*?)\"'",                   // 15
    "link_pattern = 'l=\"(.*?)\"'",                    // 16
};

std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// kMinimal with line `line` replaced by `replacement` (a line 0 is added at the end).
std::string Changed(std::size_t line, const std::string& replacement) {
  std::vector<std::string> lines = kMinimal;
  if (line == 0) {
    lines.push_back(replacement);
  } else {
    lines[line - 1] = replacement;
  }
  return Text(lines);
}

TEST(DefinitionLoader, EveryBuiltInIsTakenAndNothingIsRefused) {
  const SourceRegistry registry = SourceRegistry::Load("");
  EXPECT_TRUE(registry.Rejected().empty())
      << (registry.Rejected().empty() ? "" : registry.Rejected().front().message);
  std::vector<std::string> ids;
  for (const LoadedSource& source : registry.Loaded()) {
    ids.push_back(source.definition.id);
    EXPECT_EQ(source.origin, kBuiltInOrigin);
  }
  // Compared as a whole vector, so the order of the sources counts as well as their ids. The tests
  // below dereference Find for "web" and "bt2" unchecked and rely on these ids being present.
  EXPECT_EQ(ids, (std::vector<std::string>{"web", "share", "bt1", "bt2"}));
  ASSERT_EQ(registry.Sites().size(), 16u);
  EXPECT_EQ(registry.Sites().front().caption, Gbk("百度网盘"));
  EXPECT_EQ(registry.Sites().front().dead.size(), 4u);
  // An ASSERT, because the lines below index the fourth drive and would read past the end of a
  // shorter list.
  ASSERT_EQ(registry.Drives().size(), 9u);
  EXPECT_EQ(registry.Drives()[3].caption, Gbk("123云盘"));
  EXPECT_EQ(registry.Drives()[3].hosts.size(), 6u);
  EXPECT_EQ(registry.Find("bt1")->name, Gbk("BT种子1"));
  EXPECT_EQ(registry.Find("nope"), nullptr);
}

TEST(DefinitionLoader, APrintedDefinitionReadsBackAsTheSameDefinition) {
  const SourceRegistry registry = SourceRegistry::Load("");
  for (const LoadedSource& source : registry.Loaded()) {
    // Print, load and print again: comparing the two texts covers whatever the writer prints
    // without comparing definitions field by field. The file name is built from the id because the
    // loader refuses a file not named after its id.
    const std::string printed = SourceDefinitionToml(source.definition);
    const SourceLoad again = LoadSourceDefinition(printed, source.definition.id + ".toml");
    ASSERT_TRUE(again.definition) << again.error << "\n" << printed;
    EXPECT_EQ(SourceDefinitionToml(*again.definition), printed);
  }
  // A limit of the definition's own is printed and read back; the default is not printed.
  SourceDefinition limited = *registry.Find("bt2");
  // This is a copy, so the registry's own bt2 keeps the default limit that the last check on it
  // needs. 4096 lies within the 1024 to 1073741824 the loader accepts.
  limited.maxAnswerBytes = 4096;
  const std::string printed = SourceDefinitionToml(limited);
  // The newlines on both sides make this match a complete line, not a part of a longer key or
  // number.
  EXPECT_NE(printed.find("\nmax_answer_bytes = 4096\n"), std::string::npos) << printed;
  const SourceLoad limitedAgain = LoadSourceDefinition(printed, "bt2.toml");
  ASSERT_TRUE(limitedAgain.definition) << limitedAgain.error;
  EXPECT_EQ(limitedAgain.definition->maxAnswerBytes, 4096u);
  EXPECT_EQ(SourceDefinitionToml(*registry.Find("bt2")).find("max_answer_bytes"),
            std::string::npos);
  // The revision is kept apart from the list of sites, so it is handed to the writer separately
  // and comes back as a field of the load.
  const std::string sites = SitesToml(registry.Sites(), registry.SitesRevision());
  const SitesLoad again = LoadSitesDefinition(sites, "sites.toml");
  ASSERT_TRUE(again.sites) << again.error;
  EXPECT_EQ(SitesToml(*again.sites, again.revision), sites);
}

// The cleaning routines of the program and the steps of the built-in definitions say the same
// thing twice; they must not drift apart.
TEST(DefinitionLoader, BuiltInTitleStepsCleanAsTheProgramsCleaners) {
  const SourceRegistry registry = SourceRegistry::Load("");
  const SourceDefinition& web = *registry.Find("web");
  const SourceDefinition& bt2 = *registry.Find("bt2");
  const std::vector<std::string> titles = {
      Gbk("<span>x</span>资料_百度云网盘-分享无限制 | a:b/c\\d\"e\"<f"),
      Gbk("a>百度云...免费高速下载...｜-云 网盘无限制 云 网盘 云 网盘无 …"),
      Gbk("<em>音乐</em> <span class='highlight'>专辑</span><spanclass='highlight'>一"),
      Gbk("no tag at all"),
      Gbk("ends with >"),
      "",
  };
  for (const std::string& title : titles) {
    // The web source's title is what follows the last ">", cleaned. If nothing is left there, the
    // expected result is no title at all rather than an empty one, hence the optional.
    const std::string right = TextRightOfLast(title, ">");
    const std::optional<std::string> expected =
        right.empty() ? std::nullopt : std::optional<std::string>(CleanWebTitle(right));
    EXPECT_EQ(RowTitleOf(web, {title, ""}), expected) << Utf8(title);
    // bt2 is held to another rule: its steps must match StripHighlightTags on the full title, with
    // no cut at the last ">". The titles are GBK bytes, so the failure message converts them to
    // UTF-8 to be readable.
    EXPECT_EQ(RowTitleOf(bt2, {title, ""}), StripHighlightTags(title)) << Utf8(title);
  }
}

TEST(DefinitionLoader, MarkersKeepQuotesAndBackslashesAsWritten) {
  // Text with a double quote or a backslash is written as a single-quoted TOML literal, where
  // neither needs escaping, so patterns stay legible in the file.
  EXPECT_EQ(TomlString("a\"b"), "'a\"b'");
  EXPECT_EQ(TomlString("a\\b"), "'a\\b'");
  // An apostrophe would end a single-quoted literal, so this text falls back to the double-quoted
  // form and its inner quotes are escaped. Line breaks need that form too.
  EXPECT_EQ(TomlString("it's \"x\""), "\"it's \\\"x\\\"\"");
  EXPECT_EQ(TomlString("\r\n\t"), "\"\\r\\n\\t\"");
  const SourceLoad load = LoadSourceDefinition(Text(kMinimal), "x.toml");
  ASSERT_TRUE(load.definition) << load.error;
  // The plain [results] table of kMinimal ends up as the first layout, and its pattern arrives
  // with the quotes unchanged.
  EXPECT_EQ(load.definition->layouts[0].titlePattern, "t=\"(.*?)\"");
  EXPECT_EQ(load.definition->name, Gbk("X源"));
}

// One edit to kMinimal and the exact message it must give; `what` only labels a failure.
struct BadCase {
  const char* what;
  std::size_t line;  // of kMinimal, 0 to add a line at the end
  // May hold several lines, which moves the later ones down; an empty string blanks the line,
  // which removes its key.
  std::string replacement;
  std::string message;
};

TEST(DefinitionLoader, ABadFileIsRefusedNamingFileLineAndKey) {
  // A message gives file, line, column and key path. An unknown key is reported where the key
  // starts, a bad value where the value starts: in `revision = "one"` the value opens at column
  // 12. A missing top-level key has no place of its own and is reported at 1:1. List positions in
  // key paths count from 1, as in count.steps[1]. Misspelling `pacing` also leaves the real key
  // missing, yet the message is the one about the unknown key.
  const std::vector<BadCase> cases = {
      {"syntax", 3, "name = \"X",
       "x.toml:3:10: Error while parsing string: unescaped control characters other than TAB "
       "(U+0009) are explicitly prohibited"},
      {"a character TOML allows only in strings", 3, "name = \"X\" 号",
       "x.toml:3:12: Error while parsing key-value pair: expected a comment or whitespace, saw "
       "'号'"},
      {"a character after a backslash", 3, "name = \"X\\é\"",
       "x.toml:3:11: Error while parsing string: unknown escape sequence '\\é'"},
      // toml++ 3.3's own white-space test reaches undefined behaviour on punctuation like
      // this, straight after a bare value or a key, unless built as the loader builds it.
      {"punctuation straight after a bare value", 4, "revision = 6\"「」、。“é\"",
       "x.toml:4:13: Error while parsing decimal integer: expected digit, saw '\"'"},
      {"punctuation straight after a key", 4, "revision、= 6",
       "x.toml:4:9: Error while parsing key-value pair: expected '=', saw '、'"},
      {"typo", 7, "pacnig = \"page\"", "x.toml:7:1: pacnig: unknown key"},
      {"typo in a table", 11, "step = []", "x.toml:11:1: count.step: unknown key"},
      {"missing key", 5, "", "x.toml:1:1: host: missing"},
      {"wrong type", 4, "revision = \"one\"", "x.toml:4:12: revision: must be an integer"},
      {"wrong choice", 6, "encoding = \"big5\"",
       "x.toml:6:12: encoding: must be one of \"utf-8\", \"gbk\""},
      {"schema", 1, "schema = 2", "x.toml:1:10: schema: this program reads schema 1"},
      // A float too large for an integer, which toml++ 3.3 would convert without a range check.
      {"schema as a float", 1, "schema = 2.6e28",
       "x.toml:1:10: schema: this program reads schema 1"},
      {"id and file", 2, "id = \"y\"", "x.toml:2:6: id: the file of id \"y\" is named y.toml"},
      {"bad pattern", 15, "title_pattern = 't=\"(.*?\"'",
       "x.toml:15:17: results.title_pattern: the pattern does not compile"},
      {"unknown placeholder", 10, "address = \"http://{host}/c/{kw}\"",
       "x.toml:10:11: count.address: unknown placeholder {kw}"},
      {"scheme", 14, "address = \"file:///etc/{page}\"",
       "x.toml:14:11: results.address: the address must start with http:// or https://"},
      {"open brace", 10, "address = \"http://{host}/{\"",
       "x.toml:10:11: count.address: a \"{\" that opens no placeholder at byte 15"},
      {"unknown step", 11, "steps = [{ delet = ' ' }]",
       "x.toml:11:10: count.steps[1]: a step is one of delete, replace, between, after_last, "
       "percent_decode, html_text, unwrap_redirect (stop_if_empty only among title steps)"},
      {"a path that does not compile", 0,
       "[[layouts]]\nresults = { entries = '//li[', title = 'a', link = 'a/@href' }",
       "x.toml:18:23: layouts[1].results.entries: the path does not compile"},
      {"fields without entries", 0,
       "[[layouts]]\nresults = { title_pattern = 'a', link_pattern = 'b', title = 'a' }",
       "x.toml:18:62: layouts[1].results.title: a field's path needs entries, the path of one "
       "result"},
      {"a header's name", 0, "[headers]\n'User Agent' = 'x'",
       "x.toml:18:1: headers.User Agent: a header's name is an HTTP token"},
      {"two markers", 11, "steps = [{ between = ['<b>'] }]",
       "x.toml:11:22: count.steps[1].between: must hold two markers"},
      {"replace without with", 11, "steps = [{ replace = 'a' }]",
       "x.toml:11:10: count.steps[1].with: missing"},
      {"parallel", 8, "max_parallel = 17", "x.toml:8:16: max_parallel: must be from 1 to 16"},
      {"answer limit", 8, "max_answer_bytes = 1000",
       "x.toml:8:20: max_answer_bytes: must be from 1024 to 1073741824"},
      {"markers", 8, "blocked = ['验证', 2]", "x.toml:8:18: blocked: must be an array of strings"},
      {"host", 5, "host = \"a/b\"",
       "x.toml:5:8: host: a host is letters, digits, \".\", \"-\" and an optional \":port\""},
      {"follow capture", 0,
       "[address]\nfollow = [{ url = 'http://{host}{link}', captures = [{ name = 'h' }] }]",
       "x.toml:18:54: address.follow[1].captures[1]: a capture has either between or pattern"},
      {"capture used before it is taken", 0, "[address]\nfollow = [{ url = 'http://{host}/{h}' }]",
       "x.toml:18:19: address.follow[1].url: unknown placeholder {h}"},
      {"result", 0, "[address]\nresult = '{link}{hash}'",
       "x.toml:18:10: address.result: unknown placeholder {hash}"},
      {"referer of the first page", 0,
       "[address]\nfollow = [{ url = 'http://{host}{link}', send_referer = true }]",
       "x.toml:18:57: address.follow[1].send_referer: the first page has no page before it"},
  };
  for (const BadCase& c : cases) {
    // Every case is loaded as x.toml, which fits the id "x" of kMinimal, so only the case that
    // changes the id meets the file name check.
    const SourceLoad load = LoadSourceDefinition(Changed(c.line, c.replacement), "x.toml");
    EXPECT_FALSE(load.definition) << c.what;
    // The whole message is compared, so rewording an error or shifting its column in the loader
    // means changing the table too. EXPECT lets the remaining cases run after a failure.
    EXPECT_EQ(load.error, c.message) << c.what;
  }
}

TEST(DefinitionLoader, ASitesFileCorrectsOnlyKnownSitesOnce) {
  // The captions a sites file may correct; any other caption is refused.
  const std::vector<std::string> known{Gbk("百度网盘"), Gbk("Good网盘")};
  const SitesLoad good = LoadSitesDefinition(
      "schema = 1\nrevision = 2\n[[site]]\ncaption = \"Good网盘\"\nhost = \"good.example\"\n",
      "sites.toml", known);
  ASSERT_TRUE(good.sites) << good.error;
  EXPECT_EQ(good.sites->front().host, "good.example");

  const SitesLoad unknown = LoadSitesDefinition(
      "schema = 1\nrevision = 2\n[[site]]\ncaption = \"新网盘\"\nhost = \"new.example\"\n",
      "sites.toml", known);
  // The caption is the fourth line of the text and its value opens at column 11, so the message
  // points at the value. The misspelled key below is reported at column 1, where the key itself
  // starts.
  EXPECT_EQ(unknown.error, "sites.toml:4:11: site[1].caption: no radio box has this caption");
  const SitesLoad typo = LoadSitesDefinition(
      "schema = 1\nrevision = 2\n[[site]]\ncaption = \"Good网盘\"\nhots = \"x\"\n", "sites.toml",
      known);
  EXPECT_EQ(typo.error, "sites.toml:5:1: site[1].hots: unknown key");
}

TEST(DefinitionLoader, ADrivesFileIsTakenWholeOrRefusedWithItsFirstProblem) {
  const std::string head = "schema = 1\nrevision = 3\n[[drive]]\ncaption = \"甲盘\"\n";
  const DrivesLoad good =
      LoadDrivesDefinition(head + "hosts = [\"a.example\", \"B.example.\"]\n", "drives.toml");
  ASSERT_TRUE(good.drives) << good.error;
  EXPECT_EQ(good.revision, 3);
  EXPECT_EQ(good.drives->front().caption, Gbk("甲盘"));
  // Hosts are kept as written: the capital letter and the trailing dot survive loading.
  EXPECT_EQ(good.drives->front().hosts, (std::vector<std::string>{"a.example", "B.example."}));

  const std::string hosts = "hosts = [\"a.example\"]\n";
  // Hides the outer BadCase within this test: these cases carry a complete text instead of one
  // changed line.
  struct BadCase {
    std::string text;
    std::string message;
  };
  // One message serves four refusals: a port, an empty list, a slash and a lone dot. The column is
  // 9 in each, where the value after `hosts = ` opens.
  const std::string port =
      "drives.toml:5:9: drive[1].hosts: a drive's hosts are one or more "
      "names of letters, digits, \".\" and \"-\", without a port";
  // A drive without hosts is reported at 3:1, where its [[drive]] table opens, and a missing
  // revision at 1:1.
  const std::vector<BadCase> cases = {
      {head + "hosts = [\"a.example:8080\"]\n", port},
      {head + "hosts = []\n", port},
      {head + "hosts = [\"a/b\"]\n", port},
      {head + "hosts = [\".\"]\n", port},
      {head, "drives.toml:3:1: drive[1].hosts: missing"},
      {head + "hosts = \"a.example\"\n",
       "drives.toml:5:9: drive[1].hosts: must be an array of strings"},
      {head + hosts + "[[drive]]\ncaption = \"甲盘\"\n" + hosts,
       "drives.toml:7:11: drive[2].caption: the drive is listed twice"},
      {head + hosts + "host = \"x\"\n", "drives.toml:6:1: drive[1].host: unknown key"},
      {"schema = 1\n[[drive]]\ncaption = \"甲盘\"\n" + hosts, "drives.toml:1:1: revision: missing"},
  };
  for (const BadCase& c : cases) {
    const DrivesLoad load = LoadDrivesDefinition(c.text, "drives.toml");
    // No partial result: in the duplicate case the first drive is valid, yet the load holds no
    // drives at all.
    EXPECT_FALSE(load.drives) << c.text;
    EXPECT_EQ(load.error, c.message) << c.text;
  }
}

}  // namespace
}  // namespace brisca
