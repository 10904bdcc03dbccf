// The real check request against a loopback drive: statuses read from the head, same-host
// redirects followed and others not, time-outs, the page's code page; and the checker on
// top of it with the cases a user meets.
#include "links/link_fetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "links/link_checker.h"
#include "support/loopback_site.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using namespace std::chrono_literals;
using testkit::LoopbackSite;
using testkit::SiteReply;
using testkit::SiteRequest;

TEST(LinkFetchTest, StatusOfHead) {
  struct Case {
    const char* head;
    int expected;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n", 200},
      {"HTTP/1.0 404 Not Found\r\n\r\n", 404},
      {"HTTP/2 429\r\n\r\n", 429},
      {"HTTP/1.1 30\r\n", 0},
      {"HTTP/1.1 2x0 OK\r\n", 0},
      {"", 0},
      {"Content-Type: text/html\r\n", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusOfHead(c.head), c.expected) << c.head;
}

// The pages of a drive, as its share addresses answer.
SiteReply DriveReply(const SiteRequest& request, int port) {
  const std::string& path = request.path;
  if (path == "/s/cancelled")
    return SiteReply::Html("<p>啊哦，你来晚了，分享的文件已经被取消了</p>");
  if (path == "/s/removed") return SiteReply::NotFound();
  if (path == "/s/alive") return SiteReply::Html("<title>提取码 - 文件分享</title>");
  if (path == "/s/busy") return {429, "slow down", "text/plain", {}};
  if (path == "/s/slow") {
    std::this_thread::sleep_for(2500ms);
    return SiteReply::Html("late");
  }
  if (path == "/s/moved") return SiteReply::Redirect("/s/cancelled");
  if (path == "/s/elsewhere") {
    return SiteReply::Redirect("http://localhost:" + std::to_string(port) + "/s/alive");
  }
  // Back to this very server, but naming a user (libcurl connects to the host after the
  // "@", an older reading to the one before it), or on another port of the same host.
  if (path == "/s/userinfo") {
    const std::string self = "127.0.0.1:" + std::to_string(port);
    return SiteReply::Redirect("http://" + self + "@" + self + "/s/alive");
  }
  if (path == "/s/otherport") return SiteReply::Redirect("http://127.0.0.1:1/s/alive");
  if (path == "/s/gbk") {
    return SiteReply::Html(Gbk("<p>链接不存在</p>"), "text/html; charset=GBK");
  }
  return SiteReply::Html("<p>?</p>");
}

class LoopbackDriveTest : public ::testing::Test {
 protected:
  LoopbackDriveTest()
      : site_([this](const SiteRequest& request) { return DriveReply(request, port_); }) {
    port_ = site_.Port();
  }
  std::string Url(const std::string& path) const { return site_.Origin() + path; }
  int RequestsFor(const std::string& path) const {
    int count = 0;
    for (const std::string& target : site_.Targets()) count += target == path;
    return count;
  }

  std::atomic<int> port_{0};  // set before a request is sent, read on the server's threads
  LoopbackSite site_;
};

TEST_F(LoopbackDriveTest, FollowsRedirectsOnlyOnTheSameHost) {
  const LinkFetch fetch = WebLinkFetch({5, {}});
  const LinkAnswer moved = fetch(Url("/s/moved"));
  EXPECT_EQ(moved.status, 200);
  EXPECT_EQ(moved.finalAddress, Url("/s/cancelled"));
  EXPECT_NE(moved.body.find(Gbk("分享的文件已经被取消了")), std::string::npos);  // now GBK

  const LinkAnswer elsewhere = fetch(Url("/s/elsewhere"));
  EXPECT_EQ(elsewhere.status, 302);  // localhost is another host name
  for (const char* path : {"/s/userinfo", "/s/otherport"}) {
    const LinkAnswer answer = fetch(Url(path));
    EXPECT_EQ(answer.status, 302) << path;
    EXPECT_EQ(answer.finalAddress, Url(path));
  }
  EXPECT_EQ(RequestsFor("/s/alive"), 0);

  const LinkAnswer gbk = fetch(Url("/s/gbk"));
  EXPECT_EQ(gbk.body, Gbk("<p>链接不存在</p>"));  // already GBK: left as it is
}

TEST_F(LoopbackDriveTest, CheckerMarksCancelledRemovedAliveTimedOutAndBusyShares) {
  const std::vector<LinkSite> sites = {
      {Gbk("百度网盘"),
       site_.HostPort(),
       {Gbk("分享的文件已经被取消了"), Gbk("分享的文件已经被删除了"), Gbk("链接不存在"),
        Gbk("此链接分享内容可能因为涉及侵权")},
       {}}};
  LinkCheckOptions options;
  options.parallel = 4;
  LinkChecker checker(sites, options, WebLinkFetch({1, {}}));
  const std::vector<std::string> rows = {
      Url("/s/cancelled"),
      Url("/s/removed"),
      Url("/s/slow"),
      Url("/s/alive"),
      Url("/s/busy"),
      Url("/s/moved"),
      Url("/s/gbk"),
      "HTTP://127.0.0.1:" + std::to_string(port_.load()) + "/s/alive",
      "magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88a"};
  for (const std::string& row : rows) checker.Submit(row);
  std::vector<LinkCheck> checks;
  while (std::optional<LinkCheck> check = checker.TakeNext()) checks.push_back(*check);

  struct Expected {
    LinkState state;
    int status;
  } expected[] = {{LinkState::Dead, 200},  {LinkState::Dead, 404},    {LinkState::Unknown, 0},
                  {LinkState::Alive, 200}, {LinkState::Unknown, 429}, {LinkState::Dead, 200},
                  {LinkState::Dead, 200},  {LinkState::Alive, 200},   {LinkState::NotALink, 0}};
  ASSERT_EQ(checks.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i]);
    EXPECT_EQ(checks[i].address, rows[i]);
    EXPECT_EQ(LinkStateName(checks[i].state), LinkStateName(expected[i].state));
    EXPECT_EQ(checks[i].status, expected[i].status);
  }
  EXPECT_TRUE(checks[2].timedOut);
  EXPECT_EQ(checks[0].marker, Gbk("分享的文件已经被取消了"));
  EXPECT_EQ(checks[6].marker, Gbk("链接不存在"));
  EXPECT_TRUE(checks[7].repeat);
  EXPECT_EQ(RequestsFor("/s/alive"), 1);
  const std::vector<LimitHalving> halvings = checker.Halvings();
  ASSERT_EQ(halvings.size(), 1u);
  EXPECT_EQ(halvings[0].host, "127.0.0.1");
  EXPECT_EQ(halvings[0].oldLimit, 4);
  EXPECT_EQ(halvings[0].newLimit, 2);
}

}  // namespace
}  // namespace brisca
