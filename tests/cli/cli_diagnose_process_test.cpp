// The diagnostic options of the real brisca-cli binary against the site emulators: the
// --diagnose report and its exit status per verdict, the verdict's sentence before the summary
// of an empty run, --verbose, --save-pages and --check-sources.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/child_process.h"
#include "support/torrent_a_emulator.h"
#include "support/web_search_emulator.h"
#include "text/gbk.h"

namespace brisca::testkit {
namespace {

// Every host points at loopback; the ones a test does not serve go to the discard port.
std::vector<std::string> Hosts(const std::map<std::string, std::string>& given) {
  std::vector<std::string> env;
  for (const char* name :
       {"BRISCA_WEB_SEARCH_HOST", "BRISCA_SHARE_SEARCH_HOST", "BRISCA_CLOUD_DISK_HOST",
        "BRISCA_TORRENT_A_HOST", "BRISCA_TORRENT_B_HOST"}) {
    const auto host = given.find(name);
    env.push_back(std::string(name) + "=" + (host != given.end() ? host->second : "127.0.0.1:9"));
  }
  return env;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

ChildResult Cli(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  return RunChild(BRISCA_CLI_BINARY, args, env);
}

struct DiagnoseCase {
  const char* name;
  std::function<void(TorrentAEmulator&)> arrange;
  int exitCode;
  const char* lastLine;   // the start of standard output's last line
  const char* traceLine;  // a line standard output must hold
};

TEST(CliDiagnose, PrintsTheTraceThenTheVerdictAndExitsByIt) {
  const DiagnoseCase cases[] = {
      {"rows",
       [](TorrentAEmulator& site) {
         site.SetCountText("2");
         site.SetHits(TorrentAEmulator::NumberedHits(2));
       },
       0, "verdict: OK 搜索成功，找到 2 个结果。", "page 1: 2 rows"},
      {"a count of 0", [](TorrentAEmulator& site) { site.SetCountText("0"); }, 1,
       "verdict: NO_RESULTS ", "count: \"0\" = 0"},
      {"a 403", [](TorrentAEmulator& site) { site.ServeStatus(403); }, 4, "verdict: BLOCKED ",
       "request (count): GET 403, "},
      {"a 500", [](TorrentAEmulator& site) { site.ServeStatus(500); }, 4, "verdict: HTTP_ERROR ",
       "request (count): GET 500, "},
      {"a changed count page",
       [](TorrentAEmulator& site) {
         site.SetCountText("9");
         site.OmitMarker("找到约");
       },
       4, "verdict: LAYOUT_CHANGED ",
       "count page: count marker \"找到约<bclass=\"red\">\" missing"},
  };
  for (const DiagnoseCase& c : cases) {
    SCOPED_TRACE(c.name);
    TorrentAEmulator site;
    c.arrange(site);
    const ChildResult r = Cli({"--diagnose", "--source", "bt1", "电影"},
                              Hosts({{"BRISCA_TORRENT_A_HOST", site.HostPort()}}));
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
    const std::vector<std::string> lines = LinesOf(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind(c.lastLine, 0), 0u) << lines.back();
    EXPECT_NE(r.out.find(c.traceLine), std::string::npos) << r.out;
    EXPECT_EQ(lines.front().rfind("request (count): GET ", 0), 0u) << lines.front();
    // The report stands in place of the rows.
    EXPECT_EQ(r.out.find("\tmagnet:"), std::string::npos);
  }
}

TEST(CliDiagnose, APlaceholderHostSendsNothingAndSaysWhatToSet) {
  // An empty variable leaves the definition's .invalid placeholder in force.
  const std::vector<std::string> env = Hosts({{"BRISCA_TORRENT_A_HOST", ""}});
  for (const bool gbk : {false, true}) {
    std::vector<std::string> args{"--diagnose", "--source", "bt1", "电影"};
    if (gbk) args = {"--diagnose", "--encoding", "gbk", "--source", "bt1", Gbk("电影")};
    const ChildResult r = Cli(args, env);
    EXPECT_EQ(r.exitCode, 4);
    const std::string last =
        "verdict: NOT_CONFIGURED “BT种子1”还没有设置网站：请用环境变量 BRISCA_TORRENT_A_HOST "
        "指定它的网址（主机名[:端口]），或在用户的搜索源文件夹中用定义文件填写 host。";
    EXPECT_EQ(LinesOf(r.out).back(), gbk ? Gbk(last) : last);
    EXPECT_EQ(r.out.find("request ("), std::string::npos) << r.out;
  }
}

TEST(CliDiagnose, AnEmptyNormalRunSaysWhyJustBeforeTheSummary) {
  TorrentAEmulator site;
  site.SetCountText("0");
  const ChildResult r =
      Cli({"--source", "bt1", "电影"}, Hosts({{"BRISCA_TORRENT_A_HOST", site.HostPort()}}));
  EXPECT_EQ(r.exitCode, 1);
  const std::vector<std::string> lines = LinesOf(r.err);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "搜索到 0 个结果!　丨成功了 0个结果!　丨过滤了 0 个错误数据!");
  EXPECT_EQ(lines[lines.size() - 2],
            site.HostPort() + " 没有找到与关键字相符的结果，请换个关键字再试。");
  EXPECT_EQ(r.out, "");
}

TEST(CliDiagnose, VerboseEchoesTheTraceAndKeepsTheRows) {
  TorrentAEmulator site;
  site.SetCountText("1");
  site.SetHits(TorrentAEmulator::NumberedHits(1));
  const ChildResult r = Cli({"--verbose", "--source", "bt1", "电影"},
                            Hosts({{"BRISCA_TORRENT_A_HOST", site.HostPort()}}));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "1\t电影第1部高清\tmagnet:?xt=urn:btih:HASH1\n");
  const std::vector<std::string> lines = LinesOf(r.err);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("request (count): GET 200, ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("\nrequest (row 1): GET 200, "), std::string::npos) << r.err;
  // The summary stays last.
  EXPECT_EQ(lines.back().rfind("搜索到 1 个结果!", 0), 0u) << r.err;
}

TEST(CliDiagnose, SavePagesKeepsEveryAnswerInRequestOrder) {
  TorrentAEmulator site;
  site.SetCountText("1");
  site.SetHits(TorrentAEmulator::NumberedHits(1));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("brisca-save-pages-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  const ChildResult r = Cli({"--save-pages", folder.string(), "--source", "bt1", "电影"},
                            Hosts({{"BRISCA_TORRENT_A_HOST", site.HostPort()}}));
  EXPECT_EQ(r.exitCode, 0) << r.err;

  std::ifstream index(folder / "pages.tsv");
  std::stringstream indexText;
  indexText << index.rdbuf();
  const std::string origin = site.Site().Origin();
  EXPECT_EQ(indexText.str(),
            "number\tstatus\tmethod\tpurpose\taddress\n"
            "1\t200\tGET\tcount\t" +
                origin +
                "/q/%E7%94%B5%E5%BD%B1/page/1\n"
                "2\t200\tGET\tpage 1\t" +
                origin +
                "/q/%E7%94%B5%E5%BD%B1&page=1\n"
                "3\t200\tGET\trow 1\t" +
                origin + "/d/1.html\n");
  std::ifstream detail(folder / "0003.html", std::ios::binary);
  std::stringstream detailText;
  detailText << detail.rdbuf();
  // The page as the source read it: converted to GBK.
  EXPECT_NE(detailText.str().find("magnet:?xt=urn:btih:HASH1"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder / "0001.html"));
  EXPECT_FALSE(std::filesystem::exists(folder / "0004.html"));
  std::filesystem::remove_all(folder);
}

// Text from a page reaches the terminal without its control characters, in every way of
// printing it: the rows (both encodings), --diagnose, --verbose (a Content-Type header in the
// trace), pages.tsv; JSON escapes them.
TEST(CliTerminalText, APagesEscapeSequencesNeverReachTheTerminal) {
  TorrentAEmulator site;
  site.SetCountText("1");
  // Sets the terminal's title, rings, clears the screen; 丂 (GBK 81 40) and the C1 control
  // U+009B (a CSI on some terminals) between them.
  const std::string title =
      "\x1b]0;pwned\x07电影\xC2\x9B"
      "2J丂\x1b[2J";
  site.SetHits({{title, "/d/1\t.html", "HASH\x1b[K1"}});
  site.Site().SetOverride([](const SiteRequest& request) -> std::optional<SiteReply> {
    if (request.path != "/d/1\t.html" && request.path != "/d/1%09.html") return std::nullopt;
    return SiteReply::Html("<textarea>magnet:?xt=urn:btih:HASH\x1b[K1</textarea>",
                           "text/html; charset=utf-8; x=\x1b[31m");
  });
  const auto env = Hosts({{"BRISCA_TORRENT_A_HOST", site.HostPort()}});
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("brisca-text-pages-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  struct Run {
    std::vector<std::string> args;
    bool gbk;
  };
  const std::vector<Run> runs = {
      {{"--source", "bt1", "电影"}, false},
      {{"--source", "bt1", "--encoding", "gbk", Gbk("电影")}, true},
      {{"--source", "bt1", "--diagnose", "电影"}, false},
      {{"--source", "bt1", "--verbose", "--save-pages", folder.string(), "电影"}, false},
      {{"--source", "bt1", "--verbose", "--encoding", "gbk", Gbk("电影")}, true},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(testing::PrintToString(run.args));
    const ChildResult r = Cli(run.args, env);
    for (const std::string* text : {&r.out, &r.err}) {
      EXPECT_EQ(text->find_first_of(std::string("\x1b\x07\x7f\0", 4)), std::string::npos) << *text;
      if (!run.gbk) {
        EXPECT_EQ(text->find("\xC2\x9B"), std::string::npos) << *text;
      }
    }
    if (run.args[2] == "--diagnose") continue;  // its report stands in place of the rows
    // The title's printable part stays, whole characters included (丂's lead byte is 0x81);
    // U+009B has no GBK character, so the page's conversion made it a "?".
    const std::string shown = run.gbk ? Gbk("]0;pwned电影?2J丂[2J") : "]0;pwned电影?2J丂[2J";
    EXPECT_NE((r.out + r.err).find(shown), std::string::npos) << r.out << r.err;
  }
  // The trace of a verbose run names the header, without its escape.
  const ChildResult verbose = Cli(runs[3].args, env);
  EXPECT_NE(verbose.err.find("x=[31m"), std::string::npos) << verbose.err;
  // pages.tsv: five columns on each line, whatever the address holds.
  std::ifstream index(folder / "pages.tsv", std::ios::binary);
  int lines = 0;
  for (std::string line; std::getline(index, line); ++lines) {
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
    EXPECT_EQ(line.find_first_of(std::string("\x1b\r", 2)), std::string::npos) << line;
  }
  EXPECT_EQ(lines, 4);
  std::filesystem::remove_all(folder);

  const ChildResult json = Cli({"--source", "bt1", "--format", "json", "电影"}, env);
  EXPECT_NE(json.out.find("\"title\":\"\\u001B]0;pwned\\u0007电影"), std::string::npos) << json.out;
}

// --save-pages: every file is made new, and a write that fails ends the run with status 3.
class SavePages : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("brisca-save-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    site_.SetCountText("30");
    site_.SetHits(TorrentAEmulator::NumberedHits(30));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Env() const {
    return Hosts({{"BRISCA_TORRENT_A_HOST", site_.HostPort()}});
  }

  std::filesystem::path folder_;
  TorrentAEmulator site_;
};

TEST_F(SavePages, ALinkLeftWhereAPageGoesIsReplacedNotWrittenThrough) {
  const std::filesystem::path pages = folder_ / "pages", outside = folder_ / "outside.txt";
  std::filesystem::create_directories(pages);
  { std::ofstream(outside) << "keep me"; }
  std::filesystem::create_symlink(outside, pages / "0002.html");
  std::filesystem::create_symlink(outside, pages / "pages.tsv");
  const ChildResult r =
      Cli({"--parallel", "1", "--save-pages", pages.string(), "--source", "bt1", "k"}, Env());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Read(outside), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(pages / "0002.html"));
  EXPECT_NE(Read(pages / "0002.html").find("/d/1.html"), std::string::npos);
  EXPECT_EQ(Read(pages / "pages.tsv").rfind("number\tstatus\t", 0), 0u);
}

TEST_F(SavePages, AFailedWriteEndsTheRunWithStatus3) {
  // A shell limits the size of every file the program writes to 2 KB (one page is larger) and
  // ignores SIGXFSZ, so the write fails with EFBIG as on a full disk.
  const std::filesystem::path pages = folder_ / "pages";
  const ChildResult r =
      RunChild("/bin/sh",
               {"-c", "trap '' XFSZ; ulimit -f 4; exec \"$0\" \"$@\"", BRISCA_CLI_BINARY,
                "--parallel", "1", "--save-pages", pages.string(), "--source", "bt1", "k"},
               Env());
  EXPECT_EQ(r.exitCode, 3) << r.err;
  EXPECT_NE(r.err.find("--save-pages: cannot write " + (pages / "0001.html").string() +
                       ": File too large"),
            std::string::npos)
      << r.err;
  // The run ended there: no further page was asked for.
  EXPECT_LE(site_.Site().RequestCount(), 2);
  EXPECT_FALSE(std::filesystem::exists(pages / "0003.html"));
}

TEST(CliDiagnose, CheckSourcesPrintsAHealthTable) {
  WebSearchEmulator web;
  web.SetCountText("2");
  web.SetHits(WebSearchEmulator::NumberedHits(2));
  TorrentAEmulator bt1;
  bt1.SetCountText("0");
  const std::vector<std::string> env = Hosts({{"BRISCA_WEB_SEARCH_HOST", web.HostPort()},
                                              {"BRISCA_TORRENT_A_HOST", bt1.HostPort()},
                                              {"BRISCA_TORRENT_B_HOST", ""}});
  const ChildResult r = Cli({"--check-sources"}, env);
  EXPECT_EQ(r.exitCode, 4);
  const std::vector<std::string> lines = LinesOf(r.out);
  ASSERT_EQ(lines.size(), 4u) << r.out;
  const std::vector<std::string> starts{"web\tOK\t2\t", "share\tNETWORK\t0\t",
                                        "bt1\tNO_RESULTS\t0\t", "bt2\tNOT_CONFIGURED\t0\t"};
  for (size_t i = 0; i < starts.size(); ++i) {
    EXPECT_EQ(lines[i].rfind(starts[i], 0), 0u) << lines[i];
    EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 4) << lines[i];
    EXPECT_NE(lines[i].find(" ms\t"), std::string::npos) << lines[i];
  }
  // Each line ends with the verdict's sentence, the one the window shows.
  EXPECT_TRUE(lines[0].ends_with("\t搜索成功，找到 2 个结果。")) << lines[0];
  EXPECT_NE(lines[3].find("请用环境变量 BRISCA_TORRENT_B_HOST 指定它的网址"), std::string::npos)
      << lines[3];
  // Each source ran with its probe keyword.
  ASSERT_GE(bt1.Site().RequestCount(), 1);
  EXPECT_EQ(bt1.Site().Targets()[0], "/q/%E7%94%B5%E5%BD%B1/page/1");
}

}  // namespace
}  // namespace brisca::testkit
