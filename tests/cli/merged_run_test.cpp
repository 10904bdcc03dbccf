// brisca-cli runs of several sources and with link checks, in-process against the site
// emulators: duplicates folded across sources, the source and link columns, the summary
// line, a stop during a run of all four, and the link states with their trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_run.h"
#include "cli/merged_run.h"
#include "links/fold_key.h"
#include "support/loopback_site.h"
#include "support/scripted_run.h"
#include "support/share_search_emulator.h"
#include "support/sources_folder.h"
#include "support/torrent_a_emulator.h"
#include "support/torrent_b_emulator.h"
#include "support/web_search_emulator.h"
#include "text/gbk.h"

namespace brisca::cli {
namespace {

using testkit::LoopbackSite;
using testkit::SetEnvironment;
using testkit::SiteReply;
using testkit::SiteRequest;

struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
  int stopAfter = -1;  // the stop flag once the run has ended
};

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Columns(const std::string& line) {
  std::vector<std::string> columns;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
    columns.push_back(line.substr(start, tab - start));
  }
  columns.push_back(line.substr(start));
  return columns;
}

std::string LastLine(const std::string& text) {
  const std::vector<std::string> lines = LinesOf(text);
  return lines.empty() ? std::string() : lines.back();
}

class MergedRunTest : public testing::Test {
 protected:
  // "all" means every loaded source: no user folder may add any.
  static void SetUpTestSuite() {
    folder_ = new testkit::SourcesFolder();
    SetEnvironment("BRISCA_SOURCES_DIR", folder_->Path());
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  RunResult Run(std::vector<std::string> args, const SourceRoutine& routine = nullptr) {
    std::ostringstream out, err;
    const ConsoleStreams streams{out, err, false, 80};
    RunResult result;
    result.code = RunBriscaCli(args, streams, stop_, routine);
    result.out = out.str();
    result.err = err.str();
    result.stopAfter = stop_.load();
    return result;
  }

  std::atomic<int> stop_{0};
  static testkit::SourcesFolder* folder_;
};

testkit::SourcesFolder* MergedRunTest::folder_ = nullptr;

// ---------------------------------------------------------------------------------------------
// Four sources at once

constexpr char kHashLower[] = "0123456789abcdef0123456789abcdef01234567";
constexpr char kHashUpper[] = "0123456789ABCDEF0123456789ABCDEF01234567";

// The four sites, each with hits of its own; web's second hit is share's first share link
// (host in other case, the default port written out), bt2's first magnet is bt1's first
// (hash in other case).
class FourSources : public MergedRunTest {
 protected:
  void SetUp() override {
    web_.SetCountText("3");
    web_.SetHits({{"网页一", "http://pan.baidu.com/s/one"},
                  {"网页二", "http://PAN.Example.COM:80/share/link?uk=101&shareid=201"},
                  {"网页三", "http://pan.baidu.com/s/three"}});
    share_.SetCountText("2");
    share_.SetHits(testkit::ShareSearchEmulator::NumberedHits(2));
    bt1_.SetCountText("2");
    bt1_.SetHits({{"种子一", "/d/1.html", std::string(kHashLower) + "&dn=one"},
                  {"种子二", "/d/2.html", "ffffffffffffffffffffffffffffffffffffffff"}});
    bt2_.SetCountText("2");
    bt2_.SetHits({{"专辑一", std::string("magnet:?xt=urn:btih:") + kHashUpper},
                  {"专辑二", "magnet:?xt=urn:btih:eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"}});
    web_.PointHostVariable();
    share_.PointHostVariables();
    bt1_.PointHostVariable();
    bt2_.PointHostVariable();
    // Only the share links' text uses this host; the share pages come from the emulator.
    SetEnvironment("BRISCA_CLOUD_DISK_HOST", "pan.example.com");
  }

  testkit::WebSearchEmulator web_;
  testkit::ShareSearchEmulator share_;
  testkit::TorrentAEmulator bt1_;
  testkit::TorrentBEmulator bt2_;
};

TEST_F(FourSources, AllFourFoldDuplicatesAndEndWithTheSummary) {
  const RunResult r = Run({"--source", "all", "测试"});
  ASSERT_EQ(r.code, kExitFound) << r.err;

  const std::vector<std::string> lines = LinesOf(r.out);
  ASSERT_EQ(lines.size(), 7u) << r.out;
  std::map<std::string, int> perSource;
  std::set<std::string> keys;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> columns = Columns(lines[i]);
    ASSERT_EQ(columns.size(), 4u) << lines[i];
    EXPECT_EQ(columns[0], std::to_string(i + 1)) << "numbered in print order";
    ++perSource[columns[3]];
    const std::optional<std::string> key = FoldKey(Gbk(columns[2]));
    ASSERT_TRUE(key) << lines[i];
    EXPECT_TRUE(keys.insert(*key).second) << "printed twice: " << lines[i];
  }
  // Which of two duplicates comes first depends on the sources' pace, not their sum.
  EXPECT_EQ(perSource["web"] + perSource["share"], 4) << r.out;
  EXPECT_EQ(perSource["bt1"] + perSource["bt2"], 3) << r.out;
  EXPECT_TRUE(keys.count("http://pan.example.com/share/link?uk=101&shareid=201"));
  EXPECT_TRUE(keys.count(std::string("magnet:") + kHashLower));

  // Each source's own summary, prefixed, as it ends; the fixed line last.
  const std::vector<std::string> err = LinesOf(r.err);
  for (const char* expected :
       {"[web] 搜索到 3 个结果!　丨成功了 3个结果!　丨过滤了 0 个错误数据!",
        "[share] 搜索到 2 个结果!　丨成功了 2个结果!　丨过滤了 0 个错误数据!",
        "[bt1] 搜索到 2 个结果!　丨成功了 2个结果!　丨过滤了 0 个错误数据!",
        "[bt2] 搜索到 2 个结果!　丨成功了 2个结果!　丨过滤了 0 个错误数据!"}) {
    EXPECT_NE(std::find(err.begin(), err.end(), std::string(expected)), err.end())
        << expected << '\n'
        << r.err;
  }
  ASSERT_EQ(err.size(), 5u) << r.err;
  EXPECT_EQ(err.back(), "共 7 个结果，合并重复 2 个丨web 3丨share 2丨bt1 2丨bt2 2");

  // Each source made exactly the requests it makes alone.
  EXPECT_EQ(web_.Site().RequestCount(), 2);    // count page, one result page
  EXPECT_EQ(bt1_.Site().RequestCount(), 4);    // count page, one result page, two details
  EXPECT_EQ(bt2_.Site().RequestCount(), 2);    // count page, one result page
  EXPECT_EQ(share_.Site().RequestCount(), 6);  // count page, one result page, two per row
}

TEST_F(FourSources, CommaListRunsTheChosenOnesInTheFixedOrderWithJsonKeys) {
  const RunResult r = Run({"--source", "bt2,web", "--format", "json", "测试"});
  ASSERT_EQ(r.code, kExitFound) << r.err;
  const std::vector<std::string> lines = LinesOf(r.out);
  ASSERT_EQ(lines.size(), 5u) << r.out;
  int web = 0;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(",\"link\":"), std::string::npos) << "no checks asked for";
    const size_t source = line.find(",\"source\":\"");
    ASSERT_NE(source, std::string::npos) << line;
    EXPECT_EQ(line.back(), '}');
    web += line.compare(source, 17, ",\"source\":\"web\"}") == 0;
  }
  EXPECT_EQ(web, 3) << r.out;
  EXPECT_EQ(LastLine(r.err), "共 5 个结果，合并重复 0 个丨web 3丨bt2 2");
  EXPECT_EQ(share_.Site().RequestCount(), 0);
  EXPECT_EQ(bt1_.Site().RequestCount(), 0);
}

TEST_F(FourSources, BadListsAndTimeOutsAreRefusedBeforeAnyRequest) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--source", "web,nope"}, "unknown source nope"},
      {{"--source", ","}, "unknown source ,"},
      {{"--source", "all,web"}, "unknown source all"},
      {{"--check-links", "--link-timeout", "0"}, "--link-timeout needs 1 to 600 seconds: 0"},
      {{"--link-timeout=601"}, "--link-timeout needs 1 to 600 seconds: 601"},
      {{"--link-timeout", "5s"}, "--link-timeout needs 1 to 600 seconds: 5s"},
  };
  for (const auto& [args, why] : cases) {
    std::vector<std::string> all = args;
    all.push_back("测试");
    const RunResult r = Run(all);
    EXPECT_EQ(r.code, kExitUsage) << why;
    EXPECT_NE(r.err.find("brisca-cli: " + why + "\n"), std::string::npos) << r.err;
  }
  EXPECT_EQ(web_.Site().RequestCount(), 0);
}

TEST_F(FourSources, NothingFoundAnywhereExitsOneWithEachFailure) {
  for (testkit::EmulatedSite* site :
       std::initializer_list<testkit::EmulatedSite*>{&web_, &share_, &bt1_, &bt2_}) {
    site->SetCountText("0");
  }
  const RunResult r = Run({"--source", "all", "测试"});
  EXPECT_EQ(r.code, kExitNoRows);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("[bt2] 搜索失败,无任何结果！原因如下：\n[bt2] 1、"), std::string::npos)
      << r.err;
  // Each source says why just before its final status, as a single run does.
  for (const std::string id : {"web", "share", "bt1", "bt2"}) {
    EXPECT_NE(
        r.err.find("没有找到与关键字相符的结果，请换个关键字再试。\n[" + id + "] 搜索到 0 个结果!"),
        std::string::npos)
        << id << '\n'
        << r.err;
  }
  EXPECT_EQ(LastLine(r.err), "共 0 个结果，合并重复 0 个丨web 0丨share 0丨bt1 0丨bt2 0");
}

TEST_F(FourSources, StopEndsEverySource) {
  for (testkit::EmulatedSite* site :
       std::initializer_list<testkit::EmulatedSite*>{&web_, &share_, &bt1_, &bt2_}) {
    site->SetCountText("100");
  }
  web_.SetHits(testkit::WebSearchEmulator::NumberedHits(100));
  share_.SetHits(testkit::ShareSearchEmulator::NumberedHits(100));
  bt1_.SetHits(testkit::TorrentAEmulator::NumberedHits(100));
  bt2_.SetHits(testkit::TorrentBEmulator::NumberedHits(100));
  for (LoopbackSite* site : {&web_.Site(), &share_.Site(), &bt1_.Site(), &bt2_.Site()}) {
    site->SetDelay(std::chrono::milliseconds(20));
  }
  // Ctrl+C while bt2 waits for its second result page.
  bt2_.Site().SetRequestHook([this](const SiteRequest& request) {
    if (request.index == 2) stop_.store(1);
  });
  const RunResult r = Run({"--source", "all", "测试"});
  EXPECT_EQ(r.code, kExitFound) << r.err;
  EXPECT_EQ(r.stopAfter, 0) << "the stop was acted on";
  const std::vector<std::string> err = LinesOf(r.err);
  for (const std::string id : {"web", "share", "bt1", "bt2"}) {
    const std::string prefix = "[" + id + "] ";
    // The source's last line is its final status; a source stopped before its first row
    // prints its failure message before it.
    const auto line = std::find_if(err.rbegin(), err.rend(), [&](const std::string& each) {
      return each.rfind(prefix, 0) == 0;
    });
    ASSERT_NE(line, err.rend()) << id << '\n' << r.err;
    EXPECT_NE(line->find("个数据未显示噢!"), std::string::npos) << "stopped: " << *line;
  }
  EXPECT_EQ(LastLine(r.err).rfind("共 " + std::to_string(LinesOf(r.out).size()) + " 个结果", 0), 0u)
      << r.err;
  // Nobody went on to the end: a hundred rows each would be ten pages or more.
  EXPECT_LT(web_.Site().RequestCount(), 11);
  EXPECT_LT(bt2_.Site().RequestCount(), 11);
  EXPECT_LT(bt1_.Site().RequestCount(), 100);
  EXPECT_LT(share_.Site().RequestCount(), 100);
}

// ---------------------------------------------------------------------------------------------
// Link checks

const std::string kCancelledPage =
    "<html>啊哦，你来晚了，分享的文件已经被取消了，下次要早点哟。</html>";

// A cloud disk on loopback that BRISCA_CLOUD_DISK_HOST points 百度网盘 at: one share of each
// kind. /s/slow answers after the checks' one-second time-out.
class CloudDisk {
 public:
  CloudDisk()
      : site_([](const SiteRequest& request) {
          if (request.path == "/s/cancelled") return SiteReply::Html(kCancelledPage);
          if (request.path == "/s/alive" || request.path == "/s/slow") {
            return SiteReply::Html("<html>资料.zip 保存到网盘 下载</html>");
          }
          if (request.path == "/s/busy") {
            SiteReply reply = SiteReply::Html("<html>请求过于频繁</html>");
            reply.status = 429;
            return reply;
          }
          return SiteReply::NotFound();
        }) {
    site_.SetRequestHook([](const SiteRequest& request) {
      if (request.path == "/s/slow") std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    });
    SetEnvironment("BRISCA_CLOUD_DISK_HOST", site_.HostPort());
  }
  std::string Link(const std::string& name) const { return site_.Origin() + "/s/" + name; }
  LoopbackSite& Site() { return site_; }

 private:
  LoopbackSite site_;
};

using testkit::ScriptedRun;

const std::string kMagnet = std::string("magnet:?xt=urn:btih:") + kHashLower;
const std::string kMissing = "文件已经失效或被删除！";
// The summary of the scripted run of eight rows.
const std::string kEightRows = "搜索到 8 个结果!　丨成功了 8个结果!　丨过滤了 0 个错误数据!";

class LinkChecks : public MergedRunTest {
 protected:
  // One row per kind of share, a repeat, and rows that are no share links.
  SourceRoutine Rows() {
    return [this](const RunRequest& request, const RunListener& listener) {
      ScriptedRun run(request, listener);
      run.Count("8");
      run.Row("取消", disk_.Link("cancelled"));
      run.Row("删除", disk_.Link("removed"));
      run.Row("有效", disk_.Link("alive"));
      run.Row("超时", disk_.Link("slow"));
      run.Row("繁忙", disk_.Link("busy"));
      run.Row("种子", kMagnet);
      run.Row("失效", Gbk(kMissing));
      run.Row("又取消", disk_.Link("cancelled"));
      run.End();
    };
  }
  CloudDisk disk_;
};

TEST_F(LinkChecks, EachRowGetsItsStateInOrder) {
  const RunResult r = Run({"--check-links", "--link-timeout", "1", "测试"}, Rows());
  ASSERT_EQ(r.code, kExitFound) << r.err;
  EXPECT_EQ(r.out, "1\t取消\t" + disk_.Link("cancelled") + "\tdead\n" +    //
                       "2\t删除\t" + disk_.Link("removed") + "\tdead\n" +  //
                       "3\t有效\t" + disk_.Link("alive") + "\talive\n" +   //
                       "4\t超时\t" + disk_.Link("slow") + "\tunknown\n" +  //
                       "5\t繁忙\t" + disk_.Link("busy") + "\tunknown\n" +  //
                       "6\t种子\t" + kMagnet + "\t-\n" +                   //
                       "7\t失效\t" + kMissing + "\t-\n" +                  //
                       "8\t又取消\t" + disk_.Link("cancelled") + "\tdead\n");
  EXPECT_EQ(r.err, kEightRows + "\n");
  // The repeat was not asked for again.
  int cancelled = 0;
  for (const std::string& target : disk_.Site().Targets()) cancelled += target == "/s/cancelled";
  EXPECT_EQ(cancelled, 1);
}

TEST_F(LinkChecks, AliveOnlyLeavesDeadRowsOutAndCountsThem) {
  const RunResult r =
      Run({"--alive-only", "--link-timeout", "1", "--format", "json", "测试"}, Rows());
  ASSERT_EQ(r.code, kExitFound) << r.err;
  const std::vector<std::string> lines = LinesOf(r.out);
  ASSERT_EQ(lines.size(), 5u) << r.out;
  EXPECT_EQ(lines[0], "{\"number\":1,\"title\":\"有效\",\"address\":\"" + disk_.Link("alive") +
                          "\",\"link\":\"alive\"}");
  EXPECT_EQ(lines[3],
            "{\"number\":4,\"title\":\"种子\",\"address\":\"" + kMagnet + "\",\"link\":\"-\"}");
  EXPECT_EQ(r.err, "失效 3 个\n" + kEightRows + "\n");
}

TEST_F(LinkChecks, AliveOnlyWithEveryRowDeadExitsOne) {
  const RunResult r =
      Run({"--alive-only", "测试"}, [this](const RunRequest& request, const RunListener& listener) {
        ScriptedRun run(request, listener);
        run.Count("1");
        run.Row("取消", disk_.Link("cancelled"));
        run.End();
      });
  EXPECT_EQ(r.code, kExitNoRows);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "失效 1 个\n搜索到 1 个结果!　丨成功了 1个结果!　丨过滤了 0 个错误数据!\n");
}

TEST_F(LinkChecks, TraceRecordsEachCheck) {
  const ParsedOptions parsed =
      ParseOptions(std::vector<std::string>{"--check-links", "--link-timeout", "1", "测试"});
  ASSERT_TRUE(parsed.ok());
  std::ostringstream out, err;
  const ConsoleStreams streams{out, err, false, 80};
  RunTrace trace;
  MergedRunInput input{parsed.options, Gbk("测试"), "pan.baidu.com", streams,
                       stop_,          Rows(),      &trace,          {}};
  ASSERT_EQ(RunMergedSearch(input), kExitFound);
  const std::string text = trace.Text();
  const std::string site = Gbk("百度网盘");
  for (const std::string& expected : std::vector<std::string>{
           "link check " + disk_.Link("cancelled") + ": dead (" + site + ", status 200, marker \"" +
               Gbk("分享的文件已经被取消了") + "\" found)",
           "link check " + disk_.Link("removed") + ": dead (" + site + ", status 404)",
           "link check " + disk_.Link("alive") + ": alive (" + site +
               ", status 200, no marker found)",
           "link check " + disk_.Link("slow") + ": unknown (" + site + ", timed out)",
           "link check " + disk_.Link("busy") + ": unknown (" + site + ", status 429)",
           "link check " + disk_.Link("cancelled") + ": dead (" + site +
               ", same link as an earlier row, not asked again, marker \"" +
               Gbk("分享的文件已经被取消了") + "\" found)",
           std::string("after a 429"),
       }) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n--- trace:\n" << text;
  }
  EXPECT_EQ(text.find(kMagnet), std::string::npos) << "a magnet is no check";
  EXPECT_EQ(trace.Facts().requests, 5);
}

// Several sources with checks: the link column after the source column, and --alive-only's
// count in the summary line.
class SourcesWithChecks : public MergedRunTest {
 protected:
  void SetUp() override {
    web_.SetCountText("3");
    web_.SetHits({{"取消", disk_.Link("cancelled")},
                  {"有效", disk_.Link("alive")},
                  {"删除", disk_.Link("removed")}});
    bt2_.SetCountText("1");
    bt2_.SetHits({{"专辑", kMagnet}});
    web_.PointHostVariable();
    bt2_.PointHostVariable();
  }
  CloudDisk disk_;
  testkit::WebSearchEmulator web_;
  testkit::TorrentBEmulator bt2_;
};

TEST_F(SourcesWithChecks, LinkColumnComesLastAndAliveOnlyIsCounted) {
  const RunResult checked = Run({"--source", "web,bt2", "--check-links", "测试"});
  ASSERT_EQ(checked.code, kExitFound) << checked.err;
  std::multiset<std::string> tails;
  for (const std::string& line : LinesOf(checked.out)) {
    const std::vector<std::string> columns = Columns(line);
    ASSERT_EQ(columns.size(), 5u) << line;
    tails.insert(columns[1] + ' ' + columns[3] + ' ' + columns[4]);
  }
  EXPECT_EQ(tails, (std::multiset<std::string>{"取消 web dead", "有效 web alive", "删除 web dead",
                                               "专辑 bt2 -"}));
  EXPECT_EQ(LastLine(checked.err), "共 4 个结果，合并重复 0 个丨web 3丨bt2 1");

  const RunResult alive = Run({"--source", "web,bt2", "--alive-only", "测试"});
  EXPECT_EQ(LinesOf(alive.out).size(), 2u) << alive.out;
  EXPECT_EQ(LastLine(alive.err), "共 2 个结果，合并重复 0 个，失效 2 个丨web 3丨bt2 1");
}

// ---------------------------------------------------------------------------------------------
// Addresses that would send a check elsewhere

// Servers inside the user's network (on loopback here) that call every page alive, and the
// drive that BRISCA_CLOUD_DISK_HOST points 百度网盘 at. Result-page addresses that name the
// drive's host after user info, after a "\", on another port, or a redirect to such an
// address, must never reach the inner servers: they are no share links ("-"), and the
// redirect is the answer (302, unknown).
class AddressesAimedElsewhere : public MergedRunTest {
 protected:
  static SiteReply AlivePage(const SiteRequest&) {
    return SiteReply::Html("<html>资料.zip 保存到网盘 下载</html>");
  }
  void SetUp() override {
    drive_.SetOverride([this](const SiteRequest& request) -> std::optional<SiteReply> {
      if (request.path != "/s/moved") return std::nullopt;
      return SiteReply::Redirect("http://" + inner_.HostPort() + "@" + drive_.HostPort() +
                                 "/s/hop");
    });
    SetEnvironment("BRISCA_CLOUD_DISK_HOST", drive_.HostPort());
    web_.PointHostVariable();
  }

  LoopbackSite inner_{&AlivePage};
  LoopbackSite otherInner_{&AlivePage};
  LoopbackSite drive_{&AlivePage};
  testkit::WebSearchEmulator web_;
};

TEST_F(AddressesAimedElsewhere, AreNeverChecked) {
  const std::string drive = drive_.HostPort();
  const std::vector<std::string> addresses = {
      "http://" + inner_.HostPort() + "@" + drive + "/s/x",
      "http://" + otherInner_.HostPort() + "\\@" + drive + "/s/y",
      inner_.Origin() + "/s/z",  // the drive's host, another port
      drive_.Origin() + "/s/moved",
      drive_.Origin() + "/s/alive",
  };
  std::vector<testkit::WebHit> hits;
  for (const std::string& address : addresses) hits.push_back({"网页", address});
  web_.SetCountText(std::to_string(hits.size()));
  web_.SetHits(hits);

  const RunResult r = Run({"--source", "web", "--check-links", "测试"});
  ASSERT_EQ(r.code, kExitFound) << r.err;
  std::vector<std::string> states;
  for (const std::string& line : LinesOf(r.out)) states.push_back(Columns(line).back());
  EXPECT_EQ(states, (std::vector<std::string>{"-", "-", "-", "unknown", "alive"})) << r.out;
  EXPECT_TRUE(inner_.Targets().empty());
  EXPECT_TRUE(otherInner_.Targets().empty());
}

}  // namespace
}  // namespace brisca::cli
