// The proxy serves plain HTTP only, hop by hop; the environment's proxy settings are ignored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "http/fetch_test_support.h"
#include "http/http_test_server.h"
#include "http/tinyproxy_process.h"

namespace brisca::test {
namespace {

class ProxyFetchTest : public FetchTest {
 protected:
  void SetUp() override {
    if (TinyproxyProcess::Binary().empty()) GTEST_SKIP() << "tinyproxy is not installed";
    proxy_ = std::make_unique<TinyproxyProcess>();
    ASSERT_TRUE(proxy_->Running()) << "tinyproxy did not start";
  }

  FetchOptions ThroughProxy() const {
    FetchOptions options;
    options.proxy = proxy_->HostPort();
    return options;
  }

  std::unique_ptr<TinyproxyProcess> proxy_;
  // Plain HTTP pages; "/to-secure" sends the client on to the TLS listener below.
  HttpTestServer tls_{[](const RawRequest&) { return RawReply::Text("never"); }};
  HttpTestServer other_{[](const RawRequest&) { return RawReply::Text("other page"); }};
  HttpTestServer server_{[this](const RawRequest& request) {
    if (request.target == "/to-other") return RawReply::Redirect(other_.Url("/o?x=1"));
    if (request.target == "/to-secure")
      return RawReply::Redirect("https://127.0.0.1:" + std::to_string(tls_.Port()) + "/s");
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

TEST_F(ProxyFetchTest, EachRedirectHopChoosesItsOwnWay) {
  EXPECT_EQ(Fetch(server_.Url("/to-other"), ThroughProxy()), "other page");
  ASSERT_EQ(other_.RequestCount(), 1);
  EXPECT_TRUE(CameThroughProxy(server_.Requests().back()));
  EXPECT_TRUE(CameThroughProxy(other_.Requests().back()));

  // The HTTPS hop goes straight to its port (its handshake then fails against a plain
  // server, so the result is empty) and never asks the proxy to tunnel.
  EXPECT_EQ(Fetch(server_.Url("/to-secure"), ThroughProxy()), "");
  EXPECT_TRUE(CameThroughProxy(server_.Requests().back()));
  EXPECT_EQ(tls_.TlsAttemptCount(), 1);
  EXPECT_EQ(proxy_->Log().find("): CONNECT "), std::string::npos) << proxy_->Log();
}

TEST_F(ProxyFetchTest, HttpsAddressIsFetchedDirectlyEvenWithAProxy) {
  EXPECT_EQ(Fetch("https://127.0.0.1:" + std::to_string(tls_.Port()) + "/x", ThroughProxy()), "");
  EXPECT_EQ(tls_.TlsAttemptCount(), 1);
  EXPECT_EQ(proxy_->Log().find("): CONNECT "), std::string::npos) << proxy_->Log();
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

}  // namespace
}  // namespace brisca::test
