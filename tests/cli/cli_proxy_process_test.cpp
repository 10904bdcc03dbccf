// brisca-cli and the proxy, against a real tinyproxy: --proxy HOST:PORT, --proxy system (the
// environment's variables, no_proxy honoured), none (every request direct, whatever
// http_proxy says), and without the option the setting saved in the settings file; the
// search's requests and the link checks' alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/child_process.h"
#include "http/tinyproxy_process.h"
#include "support/loopback_site.h"
#include "support/sources_folder.h"
#include "support/web_search_emulator.h"

namespace brisca::testkit {
namespace {

bool ViaProxy(const SiteRequest& request) {
  return request.Header("Via").find("tinyproxy") != std::string::npos;
}

class CliProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::TinyproxyProcess::Binary().empty()) GTEST_SKIP() << "tinyproxy is not installed";
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy",
                             "NO_PROXY", "all_proxy", "ALL_PROXY"}) {
      unsetenv(name);
    }
    proxy_ = std::make_unique<test::TinyproxyProcess>();
    ASSERT_TRUE(proxy_->Running());
    web_.SetCountText("2");
    web_.SetHits({{"资料1", disk_.Origin() + "/s/1"}, {"资料2", disk_.Origin() + "/s/2"}});
  }

  ChildResult Cli(std::vector<std::string> args, std::vector<std::string> env = {}) {
    env.push_back("BRISCA_WEB_SEARCH_HOST=" + web_.HostPort());
    env.push_back("BRISCA_CLOUD_DISK_HOST=" + disk_.HostPort());
    env.push_back("BRISCA_SOURCES_DIR=" + folder_.Path());
    args.push_back("k");
    web_.Site().ClearRequests();
    disk_.ClearRequests();
    return RunChild(BRISCA_CLI_BINARY, args, env);
  }

  // Whether every request the search made came through the proxy (true) or none did
  // (false); a mixture fails the test.
  bool SearchWentThroughProxy() const {
    const std::vector<SiteRequest> requests = web_.Site().Requests();
    EXPECT_FALSE(requests.empty());
    int via = 0;
    for (const SiteRequest& request : requests) via += ViaProxy(request);
    EXPECT_TRUE(via == 0 || via == static_cast<int>(requests.size())) << via;
    return via > 0;
  }

  std::unique_ptr<test::TinyproxyProcess> proxy_;
  WebSearchEmulator web_;
  LoopbackSite disk_{[](const SiteRequest&) { return SiteReply::Html("<html>资料</html>"); }};
  SourcesFolder folder_;
};

TEST_F(CliProxyTest, TheOptionTheSystemsVariablesOrNone) {
  const std::string proxy = proxy_->HostPort();
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    bool viaProxy;
  };
  const std::vector<Case> cases = {
      {{"--proxy", proxy}, {}, true},
      // No option and nothing saved: direct, whatever http_proxy says.
      {{}, {"http_proxy=http://" + proxy, "HTTP_PROXY=http://" + proxy}, false},
      {{"--proxy", "none"}, {"http_proxy=http://" + proxy}, false},
      {{"--proxy", "system"}, {"http_proxy=http://" + proxy + "/"}, true},
      // HTTP_PROXY is never read (a web server hands a request's "Proxy:" header on so).
      {{"--proxy", "system"}, {"HTTP_PROXY=" + proxy}, false},
      // The search's host is on no_proxy: straight to it.
      {{"--proxy", "system"},
       {"http_proxy=http://" + proxy, "no_proxy=localhost,127.0.0.1"},
       false},
      // Only https_proxy: plain HTTP goes direct.
      {{"--proxy", "system"}, {"https_proxy=http://" + proxy}, false},
  };
  for (const Case& c : cases) {
    const ChildResult r = Cli(c.args, c.env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(SearchWentThroughProxy(), c.viaProxy)
        << (c.args.empty() ? "" : c.args.back()) << " " << (c.env.empty() ? "" : c.env[0]);
  }
}

TEST_F(CliProxyTest, WithoutTheOptionTheSavedSettingCountsAndTheOptionWinsOverIt) {
  folder_.Write("settings.conf", "proxy = " + proxy_->HostPort() + "\n");
  ChildResult r = Cli({});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(SearchWentThroughProxy());
  r = Cli({"--proxy", "none"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(SearchWentThroughProxy());

  // A saved line that cannot be read is named and left out: direct again.
  folder_.Write("settings.conf", "proxy = 127.0.0.1\n");
  r = Cli({});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find("settings.conf:1: proxy: \"127.0.0.1\" is not none, system or host:port"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(SearchWentThroughProxy());
}

TEST_F(CliProxyTest, LinkChecksGoThroughTheProxyToo) {
  const ChildResult r = Cli({"--check-links", "--proxy", proxy_->HostPort()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\talive"), std::string::npos) << r.out;
  const std::vector<SiteRequest> checks = disk_.Requests();
  ASSERT_EQ(checks.size(), 2u);
  for (const SiteRequest& check : checks) EXPECT_TRUE(ViaProxy(check)) << check.target;
  EXPECT_TRUE(SearchWentThroughProxy());
}

TEST_F(CliProxyTest, AProxyThatIsNoneOfTheThreeIsRefused) {
  for (const char* bad : {"proxy.example", "socks5://p:1", "p:1/x", ""}) {
    const ChildResult r = Cli({"--proxy", bad});
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_NE(r.err.find("--proxy takes none, system or HOST:PORT: " + std::string(bad)),
              std::string::npos)
        << r.err;
  }
}

}  // namespace
}  // namespace brisca::testkit
