// WebFetch itself against each fault: what comes back as the body and the outputs, and that
// nothing waits longer than the time-out or leaves a request thread behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "faults/fault_pages.h"
#include "faults/fault_server.h"
#include "http/fetch_worker.h"
#include "http/redirects.h"
#include "http/web_fetch.h"
#include "text/gbk.h"

namespace brisca::faults {
namespace {

using Clock = std::chrono::steady_clock;

// The page behind the faults that carry one (UTF-8, no "?" in it).
const std::string kPage =
    "<html>\n<head><title>网盘</title></head>\n<body>\n<p>分享的文件 "
    "share.zip</p>\n</body></html>\n";

UpstreamReply PageReply() {
  UpstreamReply reply;
  reply.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Set-Cookie", "sid=1; Path=/"}};
  reply.body = kPage;
  return reply;
}

std::string HeadFor(std::size_t contentLength, std::string_view status = "200 OK") {
  return "HTTP/1.1 " + std::string(status) +
         "\r\nContent-Type: text/html; charset=utf-8\r\nSet-Cookie: sid=1; Path=/\r\n"
         "Content-Length: " +
         std::to_string(contentLength) + "\r\nConnection: close\r\n\r\n";
}

// One WebFetch with every output given, "keep" in them beforehand.
struct Fetched {
  std::string body;
  std::string headers = "keep";
  std::string cookies = "keep";
  Clock::duration elapsed{};
};

Fetched FetchFrom(const FaultServer& server, int decodeMode = 0, int timeoutSeconds = 20,
                  std::string_view path = "/page?q=1") {
  Fetched fetched;
  FetchOptions options;
  options.decodeMode = decodeMode;
  options.timeoutSeconds = timeoutSeconds;
  options.responseHeaders = &fetched.headers;
  options.responseCookies = &fetched.cookies;
  std::string url = server.Url(path);
  const Clock::time_point start = Clock::now();
  fetched.body = WebFetch(url, options);
  fetched.elapsed = Clock::now() - start;
  return fetched;
}

class WebFetchFaultTest : public ::testing::Test {
 protected:
  void TearDown() override {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (RunningFetchWorkers() != 0 && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(RunningFetchWorkers(), 0);  // abandoned requests end too
  }
};

TEST_F(WebFetchFaultTest, WithoutAFaultThePageComesThrough) {
  FaultServer server(Fault::None, FixedReply(PageReply()));
  const Fetched fetched = FetchFrom(server);
  EXPECT_EQ(fetched.body, kPage);
  EXPECT_EQ(fetched.headers, HeadFor(kPage.size()));
  EXPECT_EQ(fetched.cookies, "sid=1;");
  EXPECT_EQ(server.Requests().at(0).target, "/page?q=1");
}

TEST_F(WebFetchFaultTest, AHangGivesTheTimeOutMessageAfterTheTimeOutAndLetsGo) {
  for (Fault fault : {Fault::HangBeforeHeaders, Fault::HangAfterHeaders}) {
    SCOPED_TRACE(FaultName(fault));
    FaultServer server(fault, FixedReply(PageReply()));
    const Fetched fetched = FetchFrom(server, 1, 1);
    EXPECT_EQ(fetched.body, FetchTimeoutMessage());
    EXPECT_EQ(fetched.headers, "keep");  // not written on time-out
    EXPECT_EQ(fetched.cookies, "keep");
    EXPECT_GE(fetched.elapsed, std::chrono::seconds(1));
    EXPECT_LT(fetched.elapsed, std::chrono::seconds(10));
    EXPECT_EQ(server.HeldConnections(), 1);
    // The abandoned transfer closes its connection instead of waiting on.
    EXPECT_TRUE(server.WaitForClientsGone(1, std::chrono::seconds(5)));
  }
}

TEST_F(WebFetchFaultTest, ABodyCutShortKeepsEverythingThatArrived) {
  for (Fault fault : {Fault::ResetMidBody, Fault::TruncatedBody}) {
    SCOPED_TRACE(FaultName(fault));
    FaultServer server(fault, FixedReply(PageReply()));
    const Fetched fetched = FetchFrom(server);
    EXPECT_EQ(fetched.body, kPage + CutTail());
    EXPECT_EQ(fetched.headers, HeadFor(kPage.size() + 2 * CutTail().size()));
    EXPECT_EQ(fetched.cookies, "sid=1;");
  }
}

TEST_F(WebFetchFaultTest, AHugeBodyArrivesWhole) {
  FaultServer server(Fault::HugeBody, FixedReply(PageReply()));
  const Fetched fetched = FetchFrom(server);
  const std::string expected = Filler(kHugeBodyFillerBytes) + kPage;
  EXPECT_EQ(fetched.body.size(), expected.size());
  EXPECT_TRUE(fetched.body == expected);  // not EXPECT_EQ: 20 MB in a failure message
  EXPECT_EQ(fetched.headers, HeadFor(expected.size()));
}

TEST_F(WebFetchFaultTest, AHugeHeaderBlockIsReadWhole) {
  FaultServer server(Fault::HugeHeaderBlock, FixedReply(PageReply()));
  const Fetched fetched = FetchFrom(server);
  EXPECT_EQ(fetched.body, kPage);
  const std::string padding = PaddingHeaderLines(kHugeHeaderPaddingBytes);
  EXPECT_EQ(fetched.headers, "HTTP/1.1 200 OK\r\n" + padding + HeadFor(kPage.size()).substr(17));
  // The cookie behind 100 KB of other lines is still collected.
  EXPECT_EQ(fetched.cookies, "sid=1;");
}

TEST_F(WebFetchFaultTest, ARedirectLoopEndsAtTheRedirectLimit) {
  FaultServer server(Fault::RedirectLoop, FixedReply(PageReply()));
  const Fetched fetched = FetchFrom(server);
  EXPECT_EQ(fetched.body, RedirectPage());
  EXPECT_EQ(fetched.headers.rfind("HTTP/1.1 302 Found\r\n", 0), 0u) << fetched.headers;
  EXPECT_EQ(server.RequestCount(), 1 + kMaxRedirects);
  for (const FaultRequest& request : server.Requests()) EXPECT_EQ(request.target, "/page?q=1");
}

TEST_F(WebFetchFaultTest, ARedirectToAnotherSchemeIsNotFollowed) {
  for (Fault fault : {Fault::RedirectToFtp, Fault::RedirectToFile}) {
    SCOPED_TRACE(FaultName(fault));
    FaultServer server(fault, FixedReply(PageReply()));
    const Fetched fetched = FetchFrom(server);
    EXPECT_EQ(fetched.body, RedirectPage());  // the redirect's own page, not its target
    EXPECT_EQ(fetched.headers.rfind("HTTP/1.1 302 Found\r\n", 0), 0u) << fetched.headers;
    // The ftp:// address names this very server: following it would be a second connection.
    EXPECT_EQ(server.ConnectionCount(), 1);
    EXPECT_EQ(fetched.body.find("root:"), std::string::npos);
  }
}

TEST_F(WebFetchFaultTest, InvalidUtf8ComesBackRawOrWithSubstitutes) {
  FaultServer server(Fault::InvalidUtf8, FixedReply(PageReply()));
  EXPECT_EQ(FetchFrom(server, 0).body, WithInvalidUtf8(kPage));

  // Converted, every malformed run leaves only question marks, and the page itself is intact.
  std::string converted = FetchFrom(server, 1).body;
  const auto runs = 1 + std::count(kPage.begin(), kPage.end(), '\n');
  EXPECT_GE(std::count(converted.begin(), converted.end(), '?'), runs);
  converted.erase(std::remove(converted.begin(), converted.end(), '?'), converted.end());
  std::string expected = Gbk(kPage);
  // Each run's own line feed stays: one more after each line of the page, one at the start.
  std::string withRunLineFeeds = "\n";
  for (char c : expected) {
    withRunLineFeeds.push_back(c);
    if (c == '\n') withRunLineFeeds.push_back('\n');
  }
  EXPECT_EQ(converted, withRunLineFeeds);
}

TEST_F(WebFetchFaultTest, GarbageIsABodyLikeAnyOtherAndNoAnswerIsNothing) {
  {
    FaultServer server(Fault::BinaryGarbage, FixedReply(PageReply()));
    const Fetched raw = FetchFrom(server, 0);
    EXPECT_TRUE(raw.body == GarbageBytes(64 * 1024, 8));  // zero bytes and all
    EXPECT_EQ(raw.body.size(), 64u * 1024u);
    // As text it ends at its first zero byte.
    const Fetched text = FetchFrom(server, 1);
    EXPECT_EQ(text.body.find('\0'), std::string::npos);
    EXPECT_LT(text.body.size(), 64u);
  }
  {
    // Bytes that are not an HTTP answer at all: a failed request, every output empty.
    FaultServer server(Fault::GarbageResponse, FixedReply(PageReply()));
    const Fetched fetched = FetchFrom(server);
    EXPECT_EQ(fetched.body, "");
    EXPECT_EQ(fetched.headers, "");
    EXPECT_EQ(fetched.cookies, "");
  }
}

TEST_F(WebFetchFaultTest, AnErrorStatusStillReturnsItsPage) {
  struct Case {
    Fault fault;
    int status;
    const char* reason;
  };
  for (const Case& c : {Case{Fault::Forbidden403, 403, "Forbidden"},
                        Case{Fault::TooManyRequests429, 429, "Too Many Requests"},
                        Case{Fault::InternalError500, 500, "Internal Server Error"}}) {
    SCOPED_TRACE(FaultName(c.fault));
    FaultServer server(c.fault, FixedReply(PageReply()));
    const Fetched fetched = FetchFrom(server);
    EXPECT_EQ(fetched.body, ErrorPage(c.status, c.reason));
    const std::string statusLine = "HTTP/1.1 " + std::to_string(c.status) + " " + c.reason + "\r\n";
    EXPECT_EQ(fetched.headers.rfind(statusLine, 0), 0u) << fetched.headers;
    EXPECT_EQ(server.RequestCount(), 1);  // no retry
  }
}

}  // namespace
}  // namespace brisca::faults
