// Connections are kept between requests: one per host for a sequence of fetches, never one
// that was abandoned, never one shared between a proxied and a direct request.
#include <gtest/gtest.h>

#include <string>

#include "http/connection_pool.h"
#include "http/fetch_test_support.h"
#include "http/http_test_server.h"
#include "http/keep_alive_server.h"
#include "http/tinyproxy_process.h"
#include "http/tls_trust.h"

namespace brisca::test {
namespace {

using std::chrono::milliseconds;

class ReuseFetchTest : public FetchTest {
 protected:
  void SetUp() override { CloseIdleConnections(); }

  KeepAliveServer server_{[](const SeenRequest& request) {
    ServedReply reply = ServedReply::Text("page " + request.target);
    if (request.target == "/slow") reply.delay = milliseconds(1500);
    return reply;
  }};
};

TEST_F(ReuseFetchTest, SequentialFetchesToOneHostShareOneConnection) {
  for (int i = 0; i < 6; ++i) {
    const std::string path = "/p" + std::to_string(i);
    EXPECT_EQ(Fetch(server_.Url(path)), "page " + path);
  }
  EXPECT_EQ(server_.Requests().size(), 6u);
  EXPECT_EQ(server_.ConnectionsUsed(), 1);
  EXPECT_EQ(IdleConnections(), 1);
}

TEST_F(ReuseFetchTest, SequentialHttpsFetchesShareOneConnection) {
  const TlsFiles certificate = LoopbackCertificate();
  KeepAliveServer secure([](const SeenRequest&) { return ServedReply::Text("s"); }, &certificate);
  SetCertificateAuthorityFile(certificate.certificate);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Fetch(secure.Url("/")), "s");
  SetCertificateAuthorityFile("");
  EXPECT_EQ(secure.ConnectionsUsed(), 1);
}

TEST_F(ReuseFetchTest, AnAbandonedConnectionIsClosedNeverReused) {
  EXPECT_EQ(Fetch(server_.Url("/a")), "page /a");
  FetchOptions short_;
  short_.timeoutSeconds = 1;
  EXPECT_EQ(Fetch(server_.Url("/slow"), short_), FetchTimeoutMessage());
  EXPECT_EQ(Fetch(server_.Url("/b")), "page /b");
  EXPECT_EQ(Fetch(server_.Url("/c")), "page /c");

  std::vector<SeenRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[1].clientPort, requests[0].clientPort);  // the slow one reused it
  EXPECT_NE(requests[2].clientPort, requests[1].clientPort);  // then it was closed
  EXPECT_EQ(requests[3].clientPort, requests[2].clientPort);
  EXPECT_EQ(IdleConnections(), 1);
}

TEST_F(ReuseFetchTest, AConnectionTheServerClosedIsNotAFailure) {
  // Without "Connection: close" the client keeps the connection, which the server then
  // closes; the next request finds it gone and opens another.
  HttpTestServer closing([](const RawRequest&) {
    RawReply reply;
    reply.raw = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    return reply;
  });
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Fetch(closing.Url("/")), "ok") << i;
  EXPECT_EQ(closing.RequestCount(), 3);
  EXPECT_EQ(closing.ConnectionCount(), 3);
}

TEST_F(ReuseFetchTest, ProxiedAndDirectRequestsNeverShareAConnection) {
  if (TinyproxyProcess::Binary().empty()) GTEST_SKIP() << "tinyproxy is not installed";
  TinyproxyProcess proxy;
  ASSERT_TRUE(proxy.Running());
  FetchOptions proxied;
  proxied.proxy = ProxyRoute::Through(proxy.HostPort());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Fetch(server_.Url("/direct")), "page /direct");
    EXPECT_EQ(Fetch(server_.Url("/proxied"), proxied), "page /proxied");
  }
  std::vector<SeenRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 4u);
  for (const SeenRequest& request : requests) {
    const bool viaProxy = request.Header("Via").find("tinyproxy") != std::string::npos;
    EXPECT_EQ(viaProxy, request.target == "/proxied") << request.target;
  }
  // The direct requests kept their own connection; the proxy's never carried one of them.
  EXPECT_EQ(requests[2].clientPort, requests[0].clientPort);
  EXPECT_NE(requests[1].clientPort, requests[0].clientPort);
  EXPECT_NE(requests[3].clientPort, requests[0].clientPort);
}

TEST(ConnectionPoolTest, KeepsTheNewestSixteenAndLendsEachOnce) {
  CloseIdleConnections();
  auto key = [](int n) { return ConnectionKey{false, "host" + std::to_string(n), 80, "", ""}; };
  for (int n = 0; n < 20; ++n) ReturnConnection(key(n), TakeConnection(key(n)));
  EXPECT_EQ(IdleConnections(), 16);
  EXPECT_TRUE(TakeConnection(key(19)));  // lent: no longer idle
  EXPECT_EQ(IdleConnections(), 15);
  EXPECT_TRUE(TakeConnection(key(0)));  // dropped as the oldest: a new handle, none taken
  EXPECT_EQ(IdleConnections(), 15);
  ConnectionKey proxied = key(5);
  proxied.proxy = "127.0.0.1:3128";
  EXPECT_TRUE(TakeConnection(proxied));  // same host, other way out: not the idle one
  EXPECT_EQ(IdleConnections(), 15);
  CloseIdleConnections();
  EXPECT_EQ(IdleConnections(), 0);
}

}  // namespace
}  // namespace brisca::test
