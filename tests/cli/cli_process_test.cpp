// The real brisca-cli binary against the site emulators on loopback: what it prints for each
// source in both formats and encodings, its exit status, the stop by signal, the exports.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/child_process.h"
#include "support/share_search_emulator.h"
#include "support/torrent_a_emulator.h"
#include "support/torrent_b_emulator.h"
#include "support/web_search_emulator.h"
#include "text/gbk.h"

namespace brisca::testkit {
namespace {

// Every source host points at loopback in every child; the ones a test does not serve go to
// the discard port, which nothing listens on.
std::vector<std::string> HostEnvironment(std::map<std::string, std::string> hosts) {
  std::vector<std::string> env;
  for (const char* name :
       {"BRISCA_WEB_SEARCH_HOST", "BRISCA_SHARE_SEARCH_HOST", "BRISCA_CLOUD_DISK_HOST",
        "BRISCA_TORRENT_A_HOST", "BRISCA_TORRENT_B_HOST"}) {
    const auto given = hosts.find(name);
    env.push_back(std::string(name) + "=" +
                  (given != hosts.end() ? given->second : std::string("127.0.0.1:9")));
  }
  return env;
}

ChildResult Cli(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  return RunChild(BRISCA_CLI_BINARY, args, env);
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string LastLine(const std::string& text) {
  const std::vector<std::string> lines = LinesOf(text);
  return lines.empty() ? std::string() : lines.back();
}

// What one source prints for the hits its emulator serves, as UTF-8 literals; the GBK runs
// expect the same text in GBK.
struct Expected {
  std::string tsv;
  std::string json;
  std::string summary;  // the last line of standard error
};

// Runs `args` + the keyword in the four combinations of format and encoding.
void ExpectEveryFormatAndEncoding(const std::vector<std::string>& args,
                                  const std::vector<std::string>& env, const Expected& expected) {
  for (const bool gbk : {false, true}) {
    for (const bool json : {false, true}) {
      std::vector<std::string> all = args;
      if (gbk) all.insert(all.end(), {"--encoding", "gbk"});
      if (json) all.insert(all.end(), {"--format", "json"});
      all.push_back(gbk ? Gbk("测试") : "测试");
      const ChildResult r = Cli(all, env);
      const std::string what = testing::PrintToString(all);
      EXPECT_EQ(r.exitCode, 0) << what << r.err;
      const std::string& out = json ? expected.json : expected.tsv;
      EXPECT_EQ(r.out, gbk ? Gbk(out) : out) << what;
      // Not a terminal: no progress, only the summary.
      EXPECT_EQ(r.err, (gbk ? Gbk(expected.summary) : expected.summary) + "\n") << what;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// 搜索引擎1

std::vector<WebHit> WebHits() {
  return {
      {"百度云网盘-分享无限制_<strong>测试</strong>资料_一.rar",
       "http://pan.baidu.com/s/%E6%B5%8B%E8%AF%95"},
      {"A\tB: c/d", "http://pan.baidu.com/s/x"},
      {"引号", "http://pan.baidu.com/s/q%22b%5Cc%0D%0Ae"},
  };
}

const Expected kWebExpected = {
    "1\t测试资料一.rar\thttp://pan.baidu.com/s/测试\n"
    "2\tA B： c／d\thttp://pan.baidu.com/s/x\n"
    "3\t引号\thttp://pan.baidu.com/s/q\"b\\c  e\n",
    "{\"number\":1,\"title\":\"测试资料一.rar\",\"address\":\"http://pan.baidu.com/s/测试\"}\n"
    "{\"number\":2,\"title\":\"A\\tB： c／d\",\"address\":\"http://pan.baidu.com/s/x\"}\n"
    "{\"number\":3,\"title\":\"引号\",\"address\":\"http://pan.baidu.com/s/q\\\"b\\\\c\\r\\ne\"}\n",
    "搜索到 3 个结果!　丨成功了 3个结果!　丨过滤了 0 个错误数据!",
};

TEST(CliProcess, WebSearchRowsInEveryFormatAndEncoding) {
  WebSearchEmulator web;
  web.SetCountText("3");
  web.SetHits(WebHits());
  ExpectEveryFormatAndEncoding({}, HostEnvironment({{"BRISCA_WEB_SEARCH_HOST", web.HostPort()}}),
                               kWebExpected);
  // Each run asked for the count and the one page, with the keyword as UTF-8 escapes (also
  // when it was typed in GBK) and the default site.
  const std::vector<std::string> targets = web.Site().Targets();
  ASSERT_EQ(targets.size(), 8u);
  for (const std::string& target : targets) {
    EXPECT_EQ(target.rfind("/search?q=site%3Apan.baidu.com+%E6%B5%8B%E8%AF%95&", 0), 0u) << target;
  }
}

TEST(CliProcess, SiteOptionReachesTheQuery) {
  WebSearchEmulator web;
  web.SetCountText("3");
  web.SetHits(WebHits());
  const auto env = HostEnvironment({{"BRISCA_WEB_SEARCH_HOST", web.HostPort()}});
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--site", "115网盘"}, "115.com"},
      {{"--site", Gbk("爱问共享"), "--encoding", "gbk"}, "ishare.iask.sina.com.cn"},
      {{"--site", "files.example.org"}, "files.example.org"},
  };
  for (const auto& [options, host] : cases) {
    web.Site().ClearRequests();
    std::vector<std::string> args = options;
    args.push_back("k");
    EXPECT_EQ(Cli(args, env).exitCode, 0) << host;
    const std::vector<std::string> targets = web.Site().Targets();
    ASSERT_FALSE(targets.empty());
    // The keyword "k" percent-encoded byte for byte, as the search box's text always is.
    EXPECT_EQ(targets[0].rfind("/search?q=site%3A" + host + "+%6B&", 0), 0u) << targets[0];
  }
}

// ---------------------------------------------------------------------------------------------
// 搜索引擎2: each entry resolved to a cloud-disk share link through its detail and download pages

TEST(CliProcess, ShareSearchRowsInEveryFormatAndEncoding) {
  ShareSearchEmulator share;
  share.SetCountText("2");
  share.SetHits({
      {"分享 <span class='highlight'>测试</span> 一.zip", "1.html", "", "101", "201"},
      {"已删除", "2.html", "", "", ""},
  });
  const std::string cloud = share.CloudDisk().HostPort();
  const std::string link = "http://" + cloud + "/share/link?uk=101&shareid=201";
  const Expected expected = {
      "1\t分享测试一.zip\t" + link + "\n2\t已删除\t文件已经失效或被删除！\n",
      "{\"number\":1,\"title\":\"分享测试一.zip\",\"address\":\"" + link +
          "\"}\n"
          "{\"number\":2,\"title\":\"已删除\",\"address\":\"文件已经失效或被删除！\"}\n",
      "搜索到 2 个结果!　丨成功了 2个结果!　丨过滤了 0 个错误数据!",
  };
  ExpectEveryFormatAndEncoding(
      {"--source", "share"},
      HostEnvironment({{"BRISCA_SHARE_SEARCH_HOST", share.Site().HostPort()},
                       {"BRISCA_CLOUD_DISK_HOST", cloud}}),
      expected);
}

// ---------------------------------------------------------------------------------------------
// BT种子1: magnet links from the detail pages

TEST(CliProcess, TorrentARowsInEveryFormatAndEncoding) {
  TorrentAEmulator torrents;
  torrents.SetCountText("2");
  torrents.SetHits({
      {"电影 第一部 高清", "/d/1.html", "HASH1&dn=a\\b"},
      {"已和谐", "/d/2.html", ""},
  });
  const Expected expected = {
      "1\t电影第一部高清\tmagnet:?xt=urn:btih:HASH1&dn=a\\b\n2\t已和谐\t地址已和谐\n",
      "{\"number\":1,\"title\":\"电影第一部高清\",\"address\":\"magnet:?xt=urn:btih:HASH1&dn="
      "a\\\\b\"}\n"
      "{\"number\":2,\"title\":\"已和谐\",\"address\":\"地址已和谐\"}\n",
      "搜索到 2 个结果!　丨成功了 2个结果!　丨过滤了 0 个错误数据!",
  };
  ExpectEveryFormatAndEncoding({"--source", "bt1"},
                               HostEnvironment({{"BRISCA_TORRENT_A_HOST", torrents.HostPort()}}),
                               expected);
}

TEST(CliProcess, ParallelOneMakesThePlainLoopsRequestsAndEveryLimitPrintsTheSameRows) {
  TorrentAEmulator torrents;
  torrents.SetCountText("25");
  torrents.SetHits(TorrentAEmulator::NumberedHits(25));
  const auto env = HostEnvironment({{"BRISCA_TORRENT_A_HOST", torrents.HostPort()}});

  const ChildResult one = Cli({"--source", "bt1", "--parallel", "1", "电影"}, env);
  ASSERT_EQ(one.exitCode, 0) << one.err;
  ASSERT_EQ(LinesOf(one.out).size(), 25u);
  std::vector<std::string> plainLoop{"/q/%E7%94%B5%E5%BD%B1/page/1"};
  for (int page = 1; page <= 3; ++page) {
    plainLoop.push_back("/q/%E7%94%B5%E5%BD%B1&page=" + std::to_string(page));
    for (int k = (page - 1) * 10 + 1; k <= std::min(25, page * 10); ++k)
      plainLoop.push_back("/d/" + std::to_string(k) + ".html");
  }
  EXPECT_EQ(torrents.Site().Targets(), plainLoop);

  for (const std::string parallel : {"4", "16"}) {
    const ChildResult many = Cli({"--source", "bt1", "--parallel=" + parallel, "电影"}, env);
    EXPECT_EQ(many.exitCode, 0) << many.err;
    EXPECT_EQ(many.out, one.out) << parallel;
    EXPECT_EQ(LastLine(many.err), LastLine(one.err)) << parallel;
  }
  const ChildResult refused = Cli({"--source", "bt1", "--parallel", "17", "电影"}, env);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("--parallel must be a number from 1 to 16: 17"), std::string::npos);
  EXPECT_NE(refused.err.find("Usage: brisca-cli"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// BT种子2: titles and links straight from the result pages

TEST(CliProcess, TorrentBRowsInEveryFormatAndEncoding) {
  TorrentBEmulator torrents;
  torrents.SetCountText("2");
  torrents.SetHits({
      {"<em>音乐</em> 专辑\r\n一", "magnet:?xt=urn:btih:B1"},
      {"说\"好\"", "magnet:?xt=urn:btih:B2&dn=x\\y"},
  });
  const Expected expected = {
      "1\t音乐专辑一\tmagnet:?xt=urn:btih:B1\n2\t说\"好\"\tmagnet:?xt=urn:btih:B2&dn=x\\y\n",
      "{\"number\":1,\"title\":\"音乐专辑一\",\"address\":\"magnet:?xt=urn:btih:B1\"}\n"
      "{\"number\":2,\"title\":\"说\\\"好\\\"\",\"address\":\"magnet:?xt=urn:btih:B2&dn=x\\\\y\"}"
      "\n",
      "搜索到 2 个结果!　丨成功了 2个结果!　丨过滤了 0 个错误数据!",
  };
  ExpectEveryFormatAndEncoding({"--source", "bt2"},
                               HostEnvironment({{"BRISCA_TORRENT_B_HOST", torrents.HostPort()}}),
                               expected);
}

// ---------------------------------------------------------------------------------------------
// Exit status

TEST(CliProcess, ExitStatus) {
  WebSearchEmulator web;
  web.SetHits(WebHits());
  const auto env = HostEnvironment({{"BRISCA_WEB_SEARCH_HOST", web.HostPort()}});

  // No keyword, or the hint text: refused before any request.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{""},
        std::vector<std::string>{"(可搜索网盘资源,也可搜索BT种子,记得勾选右边)"}}) {
    const ChildResult r = Cli(args, env);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "请输入相应要搜索的关键字！\n");
    EXPECT_EQ(r.out, "");
  }
  const ChildResult bad = Cli({"--source", "bt9", "k"}, env);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("Usage: brisca-cli"), std::string::npos);
  EXPECT_EQ(web.Site().RequestCount(), 0);

  // The site finds nothing: the failure text, then the zero summary alone on the last line.
  web.SetCountText("0");
  const ChildResult empty = Cli({"k"}, env);
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.err.rfind("搜索失败,无任何结果！原因如下：\n\n1、", 0), 0u) << empty.err;
  EXPECT_NE(empty.err.find("\n5、未发现网络链接.请链接因特网后再使用!\n"), std::string::npos);
  EXPECT_EQ(LastLine(empty.err), "搜索到 0 个结果!　丨成功了 0个结果!　丨过滤了 0 个错误数据!");

  // Nothing listens at all: the same failure.
  const ChildResult unreachable = Cli({"k"}, HostEnvironment({}));
  EXPECT_EQ(unreachable.exitCode, 1);
  EXPECT_EQ(LastLine(unreachable.err),
            "搜索到 0 个结果!　丨成功了 0个结果!　丨过滤了 0 个错误数据!");

  web.SetCountText("3");
  EXPECT_EQ(Cli({"k"}, env).exitCode, 0);
  const ChildResult version = Cli({"--version"}, env);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "brisca-cli " BRISCA_TEST_VERSION "\n");
}

// ---------------------------------------------------------------------------------------------
// Stop by signal

struct StopCase {
  const char* name;
  std::vector<int> signals;  // sent one after another while page 2 is being fetched
};

TEST(CliProcess, FirstSignalStopsAfterThePageSecondEndsAt130) {
  const std::vector<StopCase> cases = {
      {"SIGINT", {SIGINT}},
      {"SIGTERM", {SIGTERM}},
      {"SIGINT twice", {SIGINT, SIGINT}},
      {"SIGTERM then SIGINT", {SIGTERM, SIGINT}},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    WebSearchEmulator web;
    web.SetCountText("30");
    web.SetHits(WebSearchEmulator::NumberedHits(30));
    std::atomic<pid_t> child{0};
    std::atomic<bool> delivered{true};
    // The hook runs before the site answers, so the child is waiting for page 2 meanwhile.
    web.Site().SetRequestHook([&](const SiteRequest& request) {
      if (request.index != 2) return;
      for (int signal : c.signals) {
        kill(child.load(), signal);
        delivered =
            delivered && WaitSignalDelivered(child.load(), signal, std::chrono::seconds(20));
      }
      // After a second signal the child ends without waiting for the answer.
      if (c.signals.size() > 1) {
        delivered = delivered && WaitProcessEnded(child.load(), std::chrono::seconds(20));
      }
    });
    // One request at a time: page 2 is asked for only once page 1's rows are out (side by
    // side it is on its way while they are printed).
    ChildProcess process(BRISCA_CLI_BINARY, {"--parallel", "1", "k"},
                         HostEnvironment({{"BRISCA_WEB_SEARCH_HOST", web.HostPort()}}));
    child = process.Pid();
    const ChildResult r = process.Wait();
    EXPECT_TRUE(delivered.load());
    if (c.signals.size() == 1) {
      // Page 2 was fetched, not parsed; page 1's ten rows are out, then the stop summary.
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(LinesOf(r.out).size(), 10u) << r.out;
      EXPECT_EQ(r.err, "搜索到 30 个结果!　丨成功了 10个结果!　丨还有 20 个数据未显示噢!\n");
      EXPECT_EQ(web.Site().RequestCount(), 3);
    } else {
      EXPECT_EQ(r.exitCode, 130) << r.err;
      EXPECT_EQ(r.termSignal, 0);
      // Page 1's ten rows were printed as each was ready; the end of the run never came.
      EXPECT_EQ(LinesOf(r.out).size(), 10u) << r.out;
      EXPECT_EQ(r.err, "");
    }
  }
}

// Into a pipe the rows wait for one write a page. A source that fetches a page per row
// (bt1 at --parallel 1) holds a page's rows for many requests: a stop must not leave them
// waiting, nor a second Ctrl+C lose them.
TEST(CliProcess, ASecondSignalLosesNoRowKeptForThePagesWrite) {
  TorrentAEmulator torrents;
  torrents.SetCountText("10");
  torrents.SetHits(TorrentAEmulator::NumberedHits(10));
  std::atomic<pid_t> child{0};
  std::atomic<bool> delivered{true};
  torrents.Site().SetRequestHook([&](const SiteRequest& request) {
    if (request.target != "/d/5.html") return;
    for (int signal : {SIGINT, SIGINT}) {
      kill(child.load(), signal);
      delivered = delivered && WaitSignalDelivered(child.load(), signal, std::chrono::seconds(20));
    }
    delivered = delivered && WaitProcessEnded(child.load(), std::chrono::seconds(20));
  });
  ChildProcess process(BRISCA_CLI_BINARY, {"--source", "bt1", "--parallel", "1", "电影"},
                       HostEnvironment({{"BRISCA_TORRENT_A_HOST", torrents.HostPort()}}));
  child = process.Pid();
  const ChildResult r = process.Wait();
  EXPECT_TRUE(delivered.load());
  EXPECT_EQ(r.exitCode, 130) << r.err;
  // Row 5 is in the list while its page is fetched, so rows 1 to 4 are complete and printed.
  EXPECT_EQ(LinesOf(r.out).size(), 4u) << r.out;
}

// ---------------------------------------------------------------------------------------------
// Exports

class CliProcessExport : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("brisca_cli_process_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "all");
    std::filesystem::create_directories(folder_ / "each");
    web_.SetCountText("3");
    web_.SetHits(WebHits());
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> Env() const {
    return HostEnvironment({{"BRISCA_WEB_SEARCH_HOST", web_.HostPort()}});
  }

  std::filesystem::path folder_;
  WebSearchEmulator web_;
};

TEST_F(CliProcessExport, BothLayoutsWithTheirExactBytes) {
  const std::filesystem::path all = folder_ / "all", each = folder_ / "each";
  const ChildResult r =
      Cli({"--export-all", all.string(), "--export-each", each.string(), "k"}, Env());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, kWebExpected.tsv);
  EXPECT_EQ(r.err, kWebExpected.summary + "\n");

  const std::string dashes(57, '-');
  EXPECT_EQ(Names(all), std::vector<std::string>{"导出结果共为3个！.txt"});
  // The export's own title cleaning runs on the list's titles (here it changes nothing but
  // the tab, which it keeps).
  EXPECT_EQ(Read(all / "导出结果共为3个！.txt"),
            Gbk("标题:测试资料一.rar\r\n地址：http://pan.baidu.com/s/测试\r\n" + dashes + "\r\n" +
                "标题:A\tB： c／d\r\n地址：http://pan.baidu.com/s/x\r\n" + dashes + "\r\n" +
                "标题:引号\r\n地址：http://pan.baidu.com/s/q\"b\\c\r\ne\r\n" + dashes + "\r\n"));
  // A file name keeps no control character: the tab is dropped there.
  EXPECT_EQ(Names(each),
            (std::vector<std::string>{"AB： c／d.txt", "引号.txt", "测试资料一.rar.txt"}));
  EXPECT_EQ(Read(each / "测试资料一.rar.txt"), Gbk("地址：http://pan.baidu.com/s/测试"));
  EXPECT_EQ(Read(each / "引号.txt"), Gbk("地址：http://pan.baidu.com/s/q\"b\\c\r\ne"));
}

TEST_F(CliProcessExport, UnwritableFolderExits3AndSaysWhichFile) {
  const std::filesystem::path missing = folder_ / "no such folder";
  for (const char* option : {"--export-all", "--export-each"}) {
    const ChildResult r = Cli({option, missing.string(), "k"}, Env());
    EXPECT_EQ(r.exitCode, 3) << option;
    EXPECT_EQ(r.out, kWebExpected.tsv);  // the rows are printed all the same
    const std::vector<std::string> lines = LinesOf(r.err);
    ASSERT_GE(lines.size(), 2u) << r.err;
    EXPECT_EQ(lines.back(), kWebExpected.summary);
    EXPECT_NE(r.err.find("no such folder"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace brisca::testkit
