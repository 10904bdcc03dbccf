// The diagnostic options of the real brisca-cli binary against the site emulators: the
// --diagnose report and its exit status per verdict, the verdict's sentence before the summary
// of an empty run, --verbose, --save-pages and --check-sources.
#include <gtest/gtest.h>
#include <unistd.h>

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
    EXPECT_EQ(lines[i].substr(lines[i].size() - 3), " ms") << lines[i];
  }
  // Each source ran with its probe keyword.
  ASSERT_GE(bt1.Site().RequestCount(), 1);
  EXPECT_EQ(bt1.Site().Targets()[0], "/q/%E7%94%B5%E5%BD%B1/page/1");
}

}  // namespace
}  // namespace brisca::testkit
