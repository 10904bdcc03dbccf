// The report a caller may ask for: what the fetch did, and why it failed when it did.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "http/fetch_test_support.h"
#include "http/http_test_server.h"
#include "http/keep_alive_server.h"
#include "http/tls_trust.h"

namespace brisca::test {
namespace {

// A loopback port nobody listens on: bound once, then let go.
int ClosedPort() {
  // No listen call follows, so once the descriptor is closed a connect to this port is refused,
  // which is what the "connection refused" case needs.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still zero from the initialisation above, so bind lets the system pick a free one.
  // getsockname must then read the choice back before close, and ntohs turns it from network order
  // into the host's.
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// The options are taken by value, so pointing them at a local report leaves the caller's set
// unchanged. The body is thrown away: tests using this look at the report alone.
FetchReport ReportOf(const std::string& url, FetchOptions options = {}) {
  FetchReport report;
  report.status = -1;  // every field is written, whatever it held
  report.redirects = -1;
  options.report = &report;
  Fetch(url, options);
  return report;
}

class FetchReportTest : public FetchTest {
 protected:
  // "/two" leads by way of "/one" to "/page", a chain of two hops, and "/loop" leads to itself.
  // The handler reads server_ only when a request arrives, which is after the member has been
  // built.
  KeepAliveServer server_{[this](const SeenRequest& request) {
    if (request.target == "/loop") return ServedReply::Redirect(server_.Url("/loop"));
    if (request.target == "/two") return ServedReply::Redirect("/one", 301);
    if (request.target == "/one") return ServedReply::Redirect("/page", 302);
    ServedReply reply = ServedReply::Text("body of " + request.target);
    if (request.target == "/missing") reply.status = 404;
    return reply;
  }};
};

TEST_F(FetchReportTest, SuccessfulFetchesSayWhatCameBack) {
  FetchReport page = ReportOf(server_.Url("/page"));
  EXPECT_EQ(page.failure, FetchFailure::kNone);
  EXPECT_EQ(page.finalUrl, server_.Url("/page"));
  EXPECT_EQ(page.method, "GET");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.contentType, "text/plain; charset=utf-8");
  // "body of /page" is 13 bytes long.
  EXPECT_EQ(page.bodyBytes, std::string("body of /page").size());
  EXPECT_EQ(page.redirects, 0);
  EXPECT_GE(page.milliseconds, 0);

  FetchOptions post;
  post.method = 1;
  post.postData = "a=1";
  // POST "/two" gets a 301 to "/one", which gives a 302 to "/page". The count is therefore 2,
  // while address, method and status describe the last hop.
  FetchReport redirected = ReportOf(server_.Url("/two"), post);
  EXPECT_EQ(redirected.failure, FetchFailure::kNone);
  EXPECT_EQ(redirected.finalUrl, server_.Url("/page"));
  EXPECT_EQ(redirected.method, "GET");  // the 301 turned the POST into a GET
  EXPECT_EQ(redirected.redirects, 2);
  EXPECT_EQ(redirected.status, 200);

  // An error page is a response like any other: no failure, its status.
  FetchReport missing = ReportOf(server_.Url("/missing"));
  EXPECT_EQ(missing.failure, FetchFailure::kNone);
  EXPECT_EQ(missing.status, 404);
}

TEST_F(FetchReportTest, EachFailureHasItsKind) {
  // Declared before the server that is handed its address, so that pointer stays valid for as long
  // as the server exists.
  const TlsFiles untrusted = UntrustedCertificate();
  KeepAliveServer strange([](const SeenRequest&) { return ServedReply::Text("x"); }, &untrusted);
  HttpTestServer plain([](const RawRequest&) { return RawReply::Text("plain"); });
  // Sends nothing and keeps the connection open, so only the client's own time limit can end the
  // fetch.
  HttpTestServer silent([](const RawRequest&) {
    RawReply reply;
    reply.holdUntilClientLeaves = true;
    return reply;
  });
  FetchOptions shortWait;
  shortWait.timeoutSeconds = 1;

  struct Case {
    const char* name;
    std::string url;
    FetchOptions options;
    FetchFailure failure;
    long status;
  };
  const Case cases[] = {
      // Never resolved, so never asked of a name server.
      {"a name under .invalid",
       "http://nonexistent.invalid/x",
       {},
       FetchFailure::kNameNotResolved,
       0},
      {"a closed loopback port",
       "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/",
       {},
       FetchFailure::kConnectionRefused,
       0},
      {"a certificate nobody vouches for", strange.Url("/"), {}, FetchFailure::kTls, 0},
      {"TLS spoken to a plain server",
       "https://127.0.0.1:" + std::to_string(plain.Port()) + "/",
       {},
       FetchFailure::kTls,
       0},
      {"a server that never answers", silent.Url("/"), shortWait, FetchFailure::kTimeOut, 0},
      {"a redirect loop", server_.Url("/loop"), {}, FetchFailure::kTooManyRedirects, 302},
  };
  SetCertificateAuthorityFile(LoopbackCertificate().certificate);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FetchReport report = ReportOf(c.url, c.options);
    EXPECT_EQ(report.failure, c.failure) << FetchFailureName(report.failure);
    // Status 0 means no response was received at all. The loop is the exception: its last redirect
    // did arrive, so its 302 is reported beside the failure.
    EXPECT_EQ(report.status, c.status);
    EXPECT_EQ(report.method, "GET");
  }
  // The authority is set outside FetchOptions and is put back by hand. The loop uses EXPECT
  // checks, which do not leave the function, so a failing case still reaches this line.
  SetCertificateAuthorityFile("");
  EXPECT_EQ(ReportOf(server_.Url("/loop")).redirects, 10);
  // Both TLS failures happen in the handshake, before an HTTP request could be sent, so neither
  // server has seen one.
  EXPECT_TRUE(strange.Requests().empty());
  EXPECT_EQ(plain.RequestCount(), 0);
}

// A changed wording fails here even for kTooLarge and kOther, which the cases above do not
// provoke.
TEST(FetchFailureNameTest, NamesAreShortAndStable) {
  const std::pair<FetchFailure, const char*> names[] = {
      {FetchFailure::kNone, "none"},
      {FetchFailure::kNameNotResolved, "name not resolved"},
      {FetchFailure::kConnectionRefused, "connection refused"},
      {FetchFailure::kTls, "TLS"},
      {FetchFailure::kTimeOut, "time-out"},
      {FetchFailure::kTooManyRedirects, "too many redirects"},
      {FetchFailure::kTooLarge, "too large"},
      {FetchFailure::kOther, "other"},
  };
  for (const auto& [failure, name] : names) EXPECT_EQ(FetchFailureName(failure), name);
}

}  // namespace
}  // namespace brisca::test
