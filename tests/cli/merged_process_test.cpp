// The brisca-cli binary running all four sources at once against their emulators: folding,
// link checks and the summary in GBK, and a real SIGINT stopping every source.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/child_process.h"
#include "support/loopback_site.h"
#include "support/share_search_emulator.h"
#include "support/torrent_a_emulator.h"
#include "support/torrent_b_emulator.h"
#include "support/web_search_emulator.h"
#include "text/gbk.h"

namespace brisca::testkit {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class FourSitesProcess : public testing::Test {
 protected:
  std::vector<std::string> Env() const {
    return {"BRISCA_WEB_SEARCH_HOST=" + web_.HostPort(),
            "BRISCA_SHARE_SEARCH_HOST=" + share_.Site().HostPort(),
            "BRISCA_CLOUD_DISK_HOST=" + share_.CloudDisk().HostPort(),
            "BRISCA_TORRENT_A_HOST=" + bt1_.HostPort(), "BRISCA_TORRENT_B_HOST=" + bt2_.HostPort(),
            // No user folder: "all" is the four built-in sources.
            "BRISCA_SOURCES_DIR=/nonexistent/brisca-sources"};
  }

  WebSearchEmulator web_;
  ShareSearchEmulator share_;
  TorrentAEmulator bt1_;
  TorrentBEmulator bt2_;
};

TEST_F(FourSitesProcess, AliveOnlyFoldsAndCountsInGbk) {
  const std::string cloud = share_.CloudDisk().Origin();
  web_.SetCountText("2");
  web_.SetHits(
      {{"网页", cloud + "/share/link?uk=101&shareid=201"}, {"网页二", "http://pan.baidu.com/s/x"}});
  share_.SetCountText("2");
  share_.SetHits(ShareSearchEmulator::NumberedHits(2));
  // The share links the share source makes: the first one alive, the second cancelled.
  share_.CloudDisk().SetOverride([](const SiteRequest& request) -> std::optional<SiteReply> {
    if (request.path != "/share/link") return std::nullopt;
    if (request.query.find("uk=102") != std::string::npos) {
      return SiteReply::Html("<html>啊哦，你来晚了，分享的文件已经被取消了</html>");
    }
    return SiteReply::Html("<html>资料.zip</html>");
  });
  bt1_.SetCountText("1");
  bt1_.SetHits({{"种子", "/d/1.html", "0123456789abcdef0123456789abcdef01234567"}});
  bt2_.SetCountText("1");
  bt2_.SetHits({{"专辑", "magnet:?xt=urn:btih:0123456789ABCDEF0123456789ABCDEF01234567"}});

  const ChildResult r =
      RunChild(BRISCA_CLI_BINARY,
               {"--source", "all", "--alive-only", "--encoding", "gbk", Gbk("测试")}, Env());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> out = Lines(r.out);
  ASSERT_EQ(out.size(), 3u) << r.out;
  int alive = 0, notLinks = 0;
  for (const std::string& line : out) {
    alive += line.ends_with("\talive");
    notLinks += line.ends_with("\t-");
  }
  EXPECT_EQ(alive, 1) << r.out;     // the share link web and share both found
  EXPECT_EQ(notLinks, 2) << r.out;  // pan.baidu.com is not the overridden host; the magnet
  EXPECT_EQ(Lines(r.err).back(),
            Gbk("共 3 个结果，合并重复 2 个，失效 1 个丨web 2丨share 2丨bt1 1丨bt2 1"));
  // The shared link was checked once.
  int checks = 0;
  for (const std::string& target : share_.CloudDisk().Targets()) {
    checks += target == "/share/link?uk=101&shareid=201";
  }
  EXPECT_EQ(checks, 1);
}

TEST_F(FourSitesProcess, SigintStopsEverySource) {
  for (EmulatedSite* site : std::initializer_list<EmulatedSite*>{&web_, &share_, &bt1_, &bt2_}) {
    site->SetCountText("100");
  }
  web_.SetHits(WebSearchEmulator::NumberedHits(100));
  share_.SetHits(ShareSearchEmulator::NumberedHits(100));
  bt1_.SetHits(TorrentAEmulator::NumberedHits(100));
  bt2_.SetHits(TorrentBEmulator::NumberedHits(100));
  for (LoopbackSite* site : {&web_.Site(), &share_.Site(), &bt1_.Site(), &bt2_.Site()}) {
    site->SetDelay(std::chrono::milliseconds(20));
  }
  std::atomic<pid_t> child{0};
  std::atomic<bool> delivered{true};
  bt2_.Site().SetRequestHook([&](const SiteRequest& request) {
    if (request.index != 2) return;
    kill(child.load(), SIGINT);
    delivered = WaitSignalDelivered(child.load(), SIGINT, std::chrono::seconds(20));
  });
  // One request at a time: usually every source has shown a row by the time Stop comes;
  // one that has not (a loaded machine) prints its failure message and why before its status.
  ChildProcess process(BRISCA_CLI_BINARY, {"--parallel", "1", "--source", "all", "k"}, Env());
  child = process.Pid();
  const ChildResult r = process.Wait();
  EXPECT_TRUE(delivered.load());
  const std::vector<std::string> err = Lines(r.err);
  ASSERT_FALSE(err.empty()) << r.err;
  for (const std::string id : {"web", "share", "bt1", "bt2"}) {
    const std::string prefix = "[" + id + "] ";
    const auto last = std::find_if(err.rbegin(), err.rend(), [&](const std::string& line) {
      return line.rfind(prefix, 0) == 0;
    });
    ASSERT_NE(last, err.rend()) << id << '\n' << r.err;
    EXPECT_NE(last->find("个数据未显示噢!"), std::string::npos) << "stopped: " << *last;
  }
  EXPECT_EQ(r.exitCode, Lines(r.out).empty() ? 1 : 0) << r.err;
  EXPECT_EQ(err.back().rfind("共 " + std::to_string(Lines(r.out).size()) + " 个结果", 0), 0u)
      << r.err;
  EXPECT_LT(web_.Site().RequestCount(), 11);
  EXPECT_LT(share_.Site().RequestCount(), 100);
}

// A cloud disk whose share pages never answer until the test lets them go: the link checks
// hang as with a long --link-timeout.
class HangingCloudDisk {
 public:
  HangingCloudDisk() {
    site_.SetRequestHook([this](const SiteRequest&) {
      ++asked_;
      while (!released_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
  }
  ~HangingCloudDisk() { Release(); }
  void Release() { released_ = true; }
  int Asked() const { return asked_.load(); }
  std::string Origin() const { return site_.Origin(); }
  std::string HostPort() const { return site_.HostPort(); }

 private:
  std::atomic<bool> released_{false};
  std::atomic<int> asked_{0};
  LoopbackSite site_{[](const SiteRequest&) { return SiteReply::Html("<html>资料</html>"); }};
};

// Waits until `done` holds, for at most 20 seconds.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 2000 && !done(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

std::vector<WebHit> ShareLinkHits(const std::string& origin, int n) {
  std::vector<WebHit> hits;
  for (int i = 1; i <= n; ++i)
    hits.push_back({"资料" + std::to_string(i), origin + "/s/" + std::to_string(i)});
  return hits;
}

// Rows 1 to n in order, each "number<TAB>资料k<TAB>address<TAB>unknown".
void ExpectRowsUnknown(const std::string& printed, int n) {
  const std::vector<std::string> out = Lines(printed);
  ASSERT_EQ(out.size(), static_cast<size_t>(n)) << printed;
  for (int i = 0; i < n; ++i) {
    const std::string k = std::to_string(i + 1);
    EXPECT_EQ(out[i].rfind(k + "\t资料" + k + "\t", 0), 0u) << out[i];
    EXPECT_TRUE(out[i].ends_with("\tunknown")) << out[i];
  }
}

// brisca-cli checking the links of `web`'s rows against `disk`, with a time-out far longer
// than any test.
std::unique_ptr<ChildProcess> StartChecks(const WebSearchEmulator& web,
                                          const HangingCloudDisk& disk) {
  return std::make_unique<ChildProcess>(
      BRISCA_CLI_BINARY,
      std::vector<std::string>{"--source", "web", "--check-links", "--link-timeout", "600", "k"},
      std::vector<std::string>{"BRISCA_WEB_SEARCH_HOST=" + web.HostPort(),
                               "BRISCA_CLOUD_DISK_HOST=" + disk.HostPort(),
                               "BRISCA_SOURCES_DIR=/nonexistent/brisca-sources"});
}

TEST(LinkCheckStop, OneSigintGivesUpTheChecksInFlightAndPrintsEveryRowUnknown) {
  HangingCloudDisk disk;
  WebSearchEmulator web;
  web.SetCountText("6");
  web.SetHits(ShareLinkHits(disk.Origin(), 6));
  const std::unique_ptr<ChildProcess> process = StartChecks(web, disk);
  // Four checks at once per host: four hang, two wait for a slot.
  ASSERT_TRUE(WaitFor([&] { return disk.Asked() == 4; })) << disk.Asked();
  kill(process->Pid(), SIGINT);
  // The run ends without the hanging answers (the site is let go only afterwards).
  const bool ended = WaitProcessEnded(process->Pid(), std::chrono::seconds(30));
  disk.Release();
  const ChildResult r = process->Wait();
  ASSERT_TRUE(ended) << r.out << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  ExpectRowsUnknown(r.out, 6);
  EXPECT_EQ(disk.Asked(), 4);
}

TEST(LinkCheckStop, ASecondSigintStillPrintsTheRowsHandedOnThenEnds130) {
  HangingCloudDisk disk;
  WebSearchEmulator web;
  web.SetCountText("20");
  web.SetHits(ShareLinkHits(disk.Origin(), 20));
  // Page 2 hangs too: the source cannot end after the first Ctrl+C.
  std::atomic<bool> released{false};
  web.Site().SetRequestHook([&](const SiteRequest& request) {
    if (request.query.find("first=11") == std::string::npos) return;
    while (!released.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  const std::unique_ptr<ChildProcess> process = StartChecks(web, disk);
  ASSERT_TRUE(WaitFor([&] { return disk.Asked() == 4 && web.Site().RequestCount() >= 3; }))
      << disk.Asked() << " " << web.Site().RequestCount();
  for (int i = 0; i < 2; ++i) {
    kill(process->Pid(), SIGINT);
    EXPECT_TRUE(WaitSignalDelivered(process->Pid(), SIGINT, std::chrono::seconds(20)));
  }
  const bool ended = WaitProcessEnded(process->Pid(), std::chrono::seconds(30));
  disk.Release();
  released = true;
  const ChildResult r = process->Wait();
  ASSERT_TRUE(ended) << r.out << r.err;
  EXPECT_EQ(r.exitCode, 130) << r.err;
  // Page 1's ten rows were handed on, each as it was ready: each printed, in order, none with
  // a state it was never given.
  ExpectRowsUnknown(r.out, 10);
}

// The addresses of a result page that sent --check-links into the user's own network: before
// the "@" a server inside it (on loopback here, calling everything alive), after it the
// drive's host; and a drive redirecting to such an address. None reaches the inner servers.
TEST(AddressesAimedElsewhereProcess, NeverReachTheServersTheyName) {
  const auto alive = [](const SiteRequest&) {
    return SiteReply::Html("<html>资料.zip 保存到网盘 下载</html>");
  };
  LoopbackSite inner(alive);
  LoopbackSite otherInner(alive);
  LoopbackSite drive([&inner](const SiteRequest& request) {
    if (request.path == "/s/moved") {
      return SiteReply::Redirect("http://" + inner.HostPort() + "@localhost/s/hop");
    }
    return SiteReply::Html("<html>资料.zip 保存到网盘 下载</html>");
  });
  WebSearchEmulator web;
  const std::vector<std::string> env = {"BRISCA_WEB_SEARCH_HOST=" + web.HostPort(),
                                        "BRISCA_SOURCES_DIR=/nonexistent/brisca-sources"};

  // 百度网盘 on its own host: the addresses name it after user info.
  web.SetCountText("2");
  web.SetHits({{"甲", "http://" + inner.HostPort() + "@pan.baidu.com/s/x"},
               {"乙", "http://" + otherInner.HostPort() + "\\@pan.baidu.com/s/x"}});
  const ChildResult named =
      RunChild(BRISCA_CLI_BINARY, {"--source", "web", "--check-links", "k"}, env);
  ASSERT_EQ(named.exitCode, 0) << named.err;
  const std::vector<std::string> namedRows = Lines(named.out);
  ASSERT_EQ(namedRows.size(), 2u) << named.out;
  for (const std::string& row : namedRows) EXPECT_TRUE(row.ends_with("\t-")) << row;

  // 百度网盘 moved to a loopback drive that redirects to an address naming an inner server.
  web.SetCountText("1");
  web.SetHits({{"丙", "http://localhost:" + std::to_string(drive.Port()) + "/s/moved"}});
  std::vector<std::string> moved = env;
  moved.push_back("BRISCA_CLOUD_DISK_HOST=localhost:" + std::to_string(drive.Port()));
  const ChildResult redirected =
      RunChild(BRISCA_CLI_BINARY, {"--source", "web", "--check-links", "k"}, moved);
  ASSERT_EQ(redirected.exitCode, 0) << redirected.err;
  EXPECT_EQ(Lines(redirected.out).size(), 1u) << redirected.out;
  EXPECT_TRUE(redirected.out.ends_with("\tunknown\n")) << redirected.out;
  EXPECT_EQ(drive.Targets(), (std::vector<std::string>{"/s/moved"}));

  EXPECT_TRUE(inner.Targets().empty());
  EXPECT_TRUE(otherInner.Targets().empty());
}

}  // namespace
}  // namespace brisca::testkit
