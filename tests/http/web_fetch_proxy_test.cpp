// The proxy: plain HTTP in the proxy's absolute form, HTTPS through a CONNECT tunnel, each
// hop of a redirect choosing its own way (a host on the no_proxy list goes direct); without
// a route every request is direct, whatever the environment says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "http/fetch_test_support.h"
#include "http/http_test_server.h"
#include "http/keep_alive_server.h"
#include "http/proxy_route.h"
#include "http/tinyproxy_process.h"
#include "http/tls_trust.h"

namespace brisca::test {
namespace {

class ProxyFetchTest : public FetchTest {
 protected:
  void SetUp() override {
    if (TinyproxyProcess::Binary().empty()) GTEST_SKIP() << "tinyproxy is not installed";
    proxy_ = std::make_unique<TinyproxyProcess>();
    ASSERT_TRUE(proxy_->Running()) << "tinyproxy did not start";
    SetCertificateAuthorityFile(kTrusted.certificate);
  }
  void TearDown() override {
    SetCertificateAuthorityFile("");
    FetchTest::TearDown();
  }

  FetchOptions ThroughProxy(std::string noProxy = {}) const {
    FetchOptions options;
    options.proxy = ProxyRoute::Through(proxy_->HostPort());
    options.proxy.noProxy = std::move(noProxy);
    return options;
  }
  int Tunnels() const {
    const std::string log = proxy_->Log();
    int count = 0;
    for (size_t at = log.find("): CONNECT "); at != std::string::npos;
         at = log.find("): CONNECT ", at + 1))
      ++count;
    return count;
  }

  const TlsFiles kTrusted = LoopbackCertificate();
  std::unique_ptr<TinyproxyProcess> proxy_;
  KeepAliveServer secure_{
      [](const SeenRequest& request) { return ServedReply::Text("secure " + request.target); },
      &kTrusted};
  HttpTestServer other_{[](const RawRequest&) { return RawReply::Text("other page"); }};
  // Plain HTTP pages; "/to-secure" sends the client on to the TLS server, "/to-localhost" to
  // this server under the name localhost.
  HttpTestServer server_{[this](const RawRequest& request) {
    if (request.target == "/to-other") return RawReply::Redirect(other_.Url("/o?x=1"));
    if (request.target == "/to-secure") return RawReply::Redirect(secure_.Url("/s"));
    if (request.target == "/to-localhost")
      return RawReply::Redirect("http://localhost:" + std::to_string(server_.Port()) + "/l");
    return RawReply::Text("page " + request.target);
  }};
};

bool CameThroughProxy(const RawRequest& request) {
  return request.Header("Via").find("tinyproxy") != std::string::npos;
}

TEST_F(ProxyFetchTest, PlainHttpRequestGoesThroughTheProxy) {
  FetchOptions options = ThroughProxy();
  options.extraHeaders = "X-Mine: 1\r\n";
  EXPECT_EQ(Fetch(server_.Url("/p?q=1"), options), "page /p?q=1");
  std::vector<RawRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(CameThroughProxy(requests[0])) << requests[0].head;
  EXPECT_EQ(requests[0].requestLine, "GET /p?q=1 HTTP/1.1");
  EXPECT_EQ(requests[0].Header("X-Mine"), "1");
  EXPECT_NE(proxy_->Log().find(server_.Url("/p?q=1")), std::string::npos) << proxy_->Log();

  // Without the option the same request is direct.
  EXPECT_EQ(Fetch(server_.Url("/direct")), "page /direct");
  EXPECT_FALSE(CameThroughProxy(server_.Requests().back()));
}

TEST_F(ProxyFetchTest, HttpsGoesThroughATunnelWithItsCertificateChecked) {
  EXPECT_EQ(Fetch(secure_.Url("/x?y=1"), ThroughProxy()), "secure /x?y=1");
  EXPECT_EQ(Tunnels(), 1) << proxy_->Log();
  // Inside the tunnel the request is the server's own: no proxy headers, the origin form.
  ASSERT_EQ(secure_.Requests().size(), 1u);
  EXPECT_EQ(secure_.Requests()[0].target, "/x?y=1");
  EXPECT_FALSE(secure_.Requests()[0].HasHeader("Via"));

  // Direct without the route.
  EXPECT_EQ(Fetch(secure_.Url("/direct")), "secure /direct");
  EXPECT_EQ(Tunnels(), 1);
}

TEST_F(ProxyFetchTest, EachRedirectHopChoosesItsOwnWay) {
  EXPECT_EQ(Fetch(server_.Url("/to-other"), ThroughProxy()), "other page");
  ASSERT_EQ(other_.RequestCount(), 1);
  EXPECT_TRUE(CameThroughProxy(server_.Requests().back()));
  EXPECT_TRUE(CameThroughProxy(other_.Requests().back()));

  // Plain HTTP on to HTTPS: the second hop is tunnelled.
  EXPECT_EQ(Fetch(server_.Url("/to-secure"), ThroughProxy()), "secure /s");
  EXPECT_EQ(Tunnels(), 1) << proxy_->Log();

  // A redirect to a host on the no_proxy list leaves the proxy for that hop.
  EXPECT_EQ(Fetch(server_.Url("/to-localhost"), ThroughProxy("localhost")), "page /l");
  const std::vector<RawRequest> requests = server_.Requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_TRUE(CameThroughProxy(requests[requests.size() - 2]));
  EXPECT_FALSE(CameThroughProxy(requests.back())) << requests.back().head;
  EXPECT_EQ(requests.back().requestLine, "GET /l HTTP/1.1");
}

TEST_F(ProxyFetchTest, SystemRouteReadsTheVariablesAndHonoursNoProxy) {
  ASSERT_EQ(RunningFetchWorkers(), 0);
  setenv("http_proxy", ("http://" + proxy_->HostPort() + "/").c_str(), 1);
  setenv("https_proxy", proxy_->HostPort().c_str(), 1);
  setenv("no_proxy", "example.org, .localhost", 1);
  FetchOptions system;
  system.proxy = SystemProxyRoute();
  unsetenv("http_proxy");
  unsetenv("https_proxy");
  unsetenv("no_proxy");
  EXPECT_EQ(system.proxy.http, proxy_->HostPort());
  EXPECT_EQ(system.proxy.https, proxy_->HostPort());

  EXPECT_EQ(Fetch(server_.Url("/sys"), system), "page /sys");
  EXPECT_TRUE(CameThroughProxy(server_.Requests().back()));
  EXPECT_EQ(Fetch(secure_.Url("/sys"), system), "secure /sys");
  EXPECT_EQ(Tunnels(), 1);
  // localhost is on the list: straight to the server.
  EXPECT_EQ(Fetch("http://localhost:" + std::to_string(server_.Port()) + "/near", system),
            "page /near");
  EXPECT_FALSE(CameThroughProxy(server_.Requests().back()));
}

class EnvironmentProxyTest : public FetchTest {};

TEST_F(EnvironmentProxyTest, ProxyVariablesOfTheEnvironmentAreIgnored) {
  HttpTestServer trap([](const RawRequest&) { return RawReply::Text("trapped"); });
  HttpTestServer site([](const RawRequest&) { return RawReply::Text("direct"); });
  // Set while no request thread runs, so no thread reads the environment meanwhile.
  ASSERT_EQ(RunningFetchWorkers(), 0);
  const char* names[] = {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"};
  for (const char* name : names) setenv(name, trap.Origin().c_str(), 1);
  setenv("no_proxy", "", 1);
  std::string body = Fetch(site.Url("/"));
  for (const char* name : names) unsetenv(name);
  unsetenv("no_proxy");
  EXPECT_EQ(body, "direct");
  EXPECT_EQ(trap.ConnectionCount(), 0);
}

// What no_proxy lists and what a proxy variable's value may be.
TEST(ProxyRouteTest, NoProxyListAndVariableValues) {
  struct Case {
    const char* list;
    const char* host;
    bool direct;
  };
  const Case cases[] = {
      {"", "a.example", false},
      {"*", "a.example", true},
      {"example.org", "example.org", true},
      {"example.org", "www.EXAMPLE.org", true},  // a subdomain, in any case
      {"example.org", "badexample.org", false},  // not a suffix of a label
      {".example.org", "www.example.org", true},
      {"*.example.org", "www.example.org", true},
      {"a.b, c.d  e.f", "e.f", true},         // commas or blanks
      {"127.0.0.1:8080", "127.0.0.1", true},  // the port is not compared
      {"[::1]", "[::1]", true},
      {"::1", "[::1]", true},
      {"localhost", "127.0.0.1", false},  // names are not resolved
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListedAsDirect(c.list, c.host), c.direct) << c.list << " / " << c.host;
  }

  ProxyRoute route = ProxyRoute::Through("p:1");
  route.noProxy = "near.example";
  EXPECT_EQ(ProxyFor(route, false, "far.example"), "p:1");
  EXPECT_EQ(ProxyFor(route, true, "far.example"), "p:1");
  EXPECT_EQ(ProxyFor(route, false, "near.example"), "");
  EXPECT_EQ(ProxyFor(ProxyRoute{}, true, "far.example"), "");

  ASSERT_EQ(RunningFetchWorkers(), 0);
  const struct {
    const char* value;
    const char* hostPort;
  } values[] = {{"http://proxy.example:3128/", "proxy.example:3128"},
                {"proxy.example", "proxy.example:1080"},  // libcurl's default port
                {"[::1]:8080", "[::1]:8080"},
                {"socks5://proxy.example:1080", ""},  // another kind: direct
                {"http://user:pw@proxy.example:3128", ""},
                {"http://proxy.example:3128/path", ""}};
  for (const auto& v : values) {
    setenv("http_proxy", v.value, 1);
    EXPECT_EQ(SystemProxyRoute().http, v.hostPort) << v.value;
    EXPECT_EQ(SystemProxyRoute().https, "") << v.value;
  }
  unsetenv("http_proxy");
  // HTTP_PROXY is never read.
  setenv("HTTP_PROXY", "upper.example:1", 1);
  EXPECT_EQ(SystemProxyRoute().http, "");
  unsetenv("HTTP_PROXY");
  // The lower-case name wins.
  setenv("https_proxy", "lower.example:1", 1);
  setenv("HTTPS_PROXY", "upper.example:1", 1);
  EXPECT_EQ(SystemProxyRoute().https, "lower.example:1");
  unsetenv("https_proxy");
  unsetenv("HTTPS_PROXY");
}

}  // namespace
}  // namespace brisca::test
