// What comes back: body and decoding, the raw header block, collected cookies, redirects.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "http/fetch_test_support.h"
#include "http/http_test_server.h"
#include "http/redirects.h"
#include "text/gbk.h"

namespace brisca::test {
namespace {

using std::chrono::seconds;

// The test writes the status line, headers and body itself, which allows replies with bare line
// feeds or a length that does not match the body.
RawReply RawBytes(std::string bytes) {
  RawReply reply;
  reply.raw = std::move(bytes);
  return reply;
}

// The head must end with CR LF, because Content-Length is added straight after it. For the body
// "body" that adds "Content-Length: 4", a blank line and the four bytes.
std::string Response(std::string_view head, std::string_view body) {
  return std::string(head) + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
         std::string(body);
}

class WebFetchResponseTest : public FetchTest {};

TEST_F(WebFetchResponseTest, BodyIsDecodedAsAsked) {
  // Modes 1 and 2 both deliver GBK, from UTF-8 and Big5 input, so the expected values are built
  // with Gbk() too.
  const std::string gbk = Gbk("网盘搜索");
  const std::string utf8 = "网盘搜索";
  const std::string big5 = "\xBA\xF4\xBD\x4C\xB7\x6A\xB4\x4D";  // 網盤搜尋
  // The strings holding a zero byte are given their length, 5, because the constructor would
  // otherwise stop at the zero and the page would lose its tail.
  const std::map<std::string, std::string> pages = {
      {"/gbk", gbk},
      {"/utf8", utf8},
      {"/big5", big5},
      {"/zero", std::string("ab\0cd", 5)},
      {"/utf8zero", utf8 + std::string("\0tail", 5)},
      {"/big5zero", big5 + std::string("\0tail", 5)},
  };
  // The handler uses pages by reference, so the map is declared first and outlives the server.
  HttpTestServer server([&](const RawRequest& request) {
    auto page = pages.find(request.target);
    return page == pages.end() ? RawReply{} : RawReply::Text(page->second);
  });
  struct Case {
    const char* path;
    int decodeMode;
    std::string expected;
  };
  // Mode 0 returns all five bytes of "ab\0cd". The decoding modes 1 and 2 end the text at the
  // first zero byte, so the same page gives "ab" in mode 1.
  const Case cases[] = {
      {"/gbk", 0, gbk},
      {"/gbk", 7, gbk},  // any other mode returns the bytes as they came
      {"/utf8", 1, gbk},
      {"/big5", 2, Gbk("网盘搜寻")},
      {"/zero", 0, std::string("ab\0cd", 5)},
      {"/zero", 1, "ab"},
      {"/utf8zero", 1, gbk},
      {"/big5zero", 2, Gbk("网盘搜寻")},
  };
  for (const Case& c : cases) {
    FetchOptions options;
    options.decodeMode = c.decodeMode;
    EXPECT_EQ(Fetch(server.Url(c.path), options), c.expected) << c.path << " " << c.decodeMode;
  }
}

TEST_F(WebFetchResponseTest, RawHeaderBlockHasTheStatusLineAndCrLfLines) {
  HttpTestServer server([](const RawRequest& request) {
    if (request.target == "/lf")  // bare line feeds come back as CR LF
      return RawBytes("HTTP/1.1 404 Not Found\nX-One: 1\nContent-Length: 2\n\nhi");
    return RawBytes("HTTP/1.1 404 Not Found\r\nX-One: 1\r\nContent-Length: 2\r\n\r\nhi");
  });
  for (const char* path : {"/crlf", "/lf"}) {
    std::string headers;
    FetchOptions options;
    options.responseHeaders = &headers;
    // The status is not looked at: an error page is a body like any other.
    EXPECT_EQ(Fetch(server.Url(path), options), "hi");
    // One expected text serves both paths. The block runs up to and including the blank line, and
    // the body is not part of it.
    EXPECT_EQ(headers, "HTTP/1.1 404 Not Found\r\nX-One: 1\r\nContent-Length: 2\r\n\r\n") << path;
  }
}

TEST_F(WebFetchResponseTest, LongHeaderBlockIsKeptWhole) {
  std::string head = "HTTP/1.1 200 OK\r\n";
  // Each line is 104 or 105 bytes long, 4190 for all forty, which takes the block past the 4000
  // checked below. The cookie comes after them, so a block cut short would lose it.
  for (int i = 0; i < 40; ++i)
    head += "X-Filler-" + std::to_string(i) + ": " + std::string(90, 'a' + i % 26) + "\r\n";
  head += "Set-Cookie: late=1; Path=/\r\n";
  HttpTestServer server([&](const RawRequest&) { return RawBytes(Response(head, "body")); });
  std::string headers;
  std::string cookies;
  FetchOptions options;
  options.responseHeaders = &headers;
  options.responseCookies = &cookies;
  EXPECT_EQ(Fetch(server.Url("/big"), options), "body");
  EXPECT_GT(headers.size(), 4000u);
  EXPECT_EQ(headers, head + "Content-Length: 4\r\n\r\n");
  // Only the part up to the first ";" is collected, so the Path attribute is left out.
  EXPECT_EQ(cookies, "late=1;");
}

TEST_F(WebFetchResponseTest, CookiesOfTheResponseAreCollected) {
  HttpTestServer server([](const RawRequest&) {
    return RawBytes(Response(
        "HTTP/1.1 200 OK\r\nSet-Cookie: sid=abc; Path=/; HttpOnly\r\nSet-Cookie: lang=zh\r\n", ""));
  });
  // The old text must be replaced by the collected cookies, not added to.
  std::string cookies = "old";
  FetchOptions options;
  options.responseCookies = &cookies;
  EXPECT_EQ(Fetch(server.Url("/set"), options), "");
  EXPECT_EQ(cookies, "sid=abc;;");  // the line without ";" adds only ";"
}

TEST_F(WebFetchResponseTest, FailedRequestGivesEmptyBodyAndOutputs) {
  int port = 0;
  {
    // The inner scope destroys the server before the fetch, which leaves a port number where it no
    // longer answers.
    HttpTestServer gone([](const RawRequest&) { return RawReply::Text("x"); });
    port = gone.Port();
  }
  std::string headers = "keep";
  std::string cookies = "keep";
  FetchOptions options;
  options.responseHeaders = &headers;
  options.responseCookies = &cookies;
  EXPECT_EQ(Fetch("http://127.0.0.1:" + std::to_string(port) + "/", options), "");
  EXPECT_EQ(headers, "");
  EXPECT_EQ(cookies, "");
}

TEST_F(WebFetchResponseTest, BodyCutShortKeepsWhatArrived) {
  HttpTestServer server([](const RawRequest&) {
    return RawBytes("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial");
  });
  std::string headers;
  FetchOptions options;
  options.responseHeaders = &headers;
  // The reply announces 100 bytes and delivers 7. Once a response has begun, a broken-off body is
  // returned as far as it came, and its header block is kept, unlike a request that got no
  // response.
  EXPECT_EQ(Fetch(server.Url("/"), options), "partial");
  EXPECT_EQ(headers, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
}

// An answer longer than the caller's limit fails as "too large" and keeps nothing, whether
// its length is announced or it comes in chunks without end; one of exactly the limit passes.
TEST_F(WebFetchResponseTest, AnAnswerOverTheLimitFailsAsTooLarge) {
  constexpr std::size_t kLimit = 64 * 1024;
  const std::string exact(kLimit, 'a');
  HttpTestServer server([&](const RawRequest& request) {
    if (request.target == "/exact") return RawReply::Text(exact);
    // One byte over the limit, the smallest answer that must be refused; "/exact" is the largest
    // that must pass.
    if (request.target == "/over") return RawReply::Text(exact + "b");
    if (request.target == "/announced") {
      // Announces 1 GB and sends a little: refused before the body is read.
      RawReply reply = RawBytes("HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\nxyz");
      // Keeps the connection open after "xyz". A client that waited for the announced rest would
      // end as a time-out, so kTooLarge shows that the length alone was enough.
      reply.holdUntilClientLeaves = true;
      return reply;
    }
    // Checks that the limit also holds for the response reached through a redirect.
    if (request.target == "/redirect") return RawReply::Redirect("/over");
    // Serves "/chunked". Four chunks of 16 KiB make exactly the limit of 64 KiB, so the fifth is
    // the one that goes over it.
    RawReply endless;
    endless.endlessChunkBytes = 16 * 1024;
    return endless;
  });
  struct Case {
    const char* path;
    FetchFailure failure;
    std::string body;
  };
  const Case cases[] = {
      {"/exact", FetchFailure::kNone, exact},      {"/over", FetchFailure::kTooLarge, ""},
      {"/announced", FetchFailure::kTooLarge, ""}, {"/redirect", FetchFailure::kTooLarge, ""},
      {"/chunked", FetchFailure::kTooLarge, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FetchReport report;
    FetchOptions options;
    options.maxBodyBytes = kLimit;
    options.timeoutSeconds = 20;  // a stream read to its end would end as a time-out
    options.report = &report;
    const std::string body = Fetch(server.Url(c.path), options);
    EXPECT_EQ(report.failure, c.failure) << FetchFailureName(report.failure);
    EXPECT_EQ(body.size(), c.body.size());
    EXPECT_EQ(body, c.body);
    // The report counts the bytes handed to the caller, so a refused answer gives 0 and not the
    // amount read before giving up.
    EXPECT_EQ(report.bodyBytes, c.body.size());
  }
  // The stream really ran past the limit before it was given up on. The server counts a chunk
  // once its send returns, which may come after the client has read it and gone: the count is
  // waited for (a few seconds at most).
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (server.StreamedBytes() <= kLimit && std::chrono::steady_clock::now() < patience) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GT(server.StreamedBytes(), kLimit);
}

class RedirectFetchTest : public FetchTest {
 protected:
  // Members are built in declaration order whatever the order here, so other_ and tls_ exist
  // before server_, whose handler refers to them.
  RedirectFetchTest()
      : other_([](const RawRequest& request) { return RawReply::Text("other " + request.method); }),
        server_([this](const RawRequest& request) { return Route(request); }) {}

  RawReply Route(const RawRequest& request) {
    const std::string& t = request.target;
    if (t == "/start") return RawReply::Redirect("/dir/page");
    // A relative target is resolved against the directory of the current page, so "next" seen from
    // "/dir/page" becomes "/dir/next".
    if (t == "/dir/page") return RawReply::Redirect("next", 301);
    // Echoes method and body, so a test can read from the result alone what the last hop was sent.
    if (t == "/dir/next") return RawReply::Text("final " + request.method + " " + request.body);
    if (t == "/away") return RawReply::Redirect(other_.Url("/there"), 302);
    if (t == "/post302") return RawReply::Redirect("/dir/next", 302);
    if (t == "/post303") return RawReply::Redirect("/dir/next", 303);
    if (t == "/post307") return RawReply::Redirect("/dir/next", 307);
    if (t == "/post308") return RawReply::Redirect("/dir/next", 308);
    if (t == "/loop") return RawReply::Redirect("/loop");
    if (t == "/ftp") return RawReply::Redirect("ftp://127.0.0.1/file");
    if (t == "/secure")
      return RawReply::Redirect("https://127.0.0.1:" + std::to_string(tls_.Port()) + "/s");
    return RawReply::Text("unknown");
  }

  HttpTestServer other_;
  // Plain HTTP only: an HTTPS client's handshake shows up as a TLS attempt.
  HttpTestServer tls_{[](const RawRequest&) { return RawReply::Text("never"); }};
  // Declared last and therefore destroyed first: its handler cannot run after the two servers it
  // refers to are gone.
  HttpTestServer server_;
};

TEST_F(RedirectFetchTest, RedirectsAreFollowedUnlessTurnedOff) {
  std::string headers;
  FetchOptions options;
  options.responseHeaders = &headers;
  // The text ends in a blank because a GET has no body to echo.
  EXPECT_EQ(Fetch(server_.Url("/start"), options), "final GET ");
  // The status line with its CR LF is 17 characters long. It is the final response's, so the
  // headers of the two redirects before it are not in the output.
  EXPECT_EQ(headers.substr(0, 17), "HTTP/1.1 200 OK\r\n");
  // The three requests are "/start", "/dir/page" and "/dir/next".
  EXPECT_EQ(server_.RequestCount(), 3);

  options.followRedirects = false;
  // With following off the redirect is itself the result: its own body and 302 header block come
  // back, and the server sees just one more request.
  EXPECT_EQ(Fetch(server_.Url("/start"), options), "moved");
  EXPECT_EQ(headers.substr(0, 20), "HTTP/1.1 302 Moved\r\n");
  EXPECT_EQ(server_.RequestCount(), 4);

  options.followRedirects = true;
  EXPECT_EQ(Fetch(server_.Url("/away"), options), "other GET");
  EXPECT_EQ(other_.Requests().at(0).requestLine, "GET /there HTTP/1.1");

  // From plain HTTP on to HTTPS (the handshake then fails: an empty result).
  EXPECT_EQ(Fetch(server_.Url("/secure"), options), "");
  EXPECT_EQ(tls_.TlsAttemptCount(), 1);
}

// Both servers are on the loopback address and differ only in port, which is already enough to
// count as another site.
TEST_F(RedirectFetchTest, CookiesAndCredentialsDoNotFollowToAnotherSite) {
  FetchOptions options;
  options.cookies = "secret=1";
  options.extraHeaders = "Authorization: Basic eDp5\r\nX-Other: kept\r\n";
  EXPECT_EQ(Fetch(server_.Url("/away"), options), "other GET");
  RawRequest first = server_.Requests().back();
  EXPECT_EQ(first.Header("Cookie"), "secret=1");
  EXPECT_EQ(first.Header("Authorization"), "Basic eDp5");
  RawRequest second = other_.Requests().back();
  EXPECT_EQ(second.HeaderCount("Cookie"), 0);
  EXPECT_EQ(second.HeaderCount("Authorization"), 0);
  // Only the cookies and the Authorization line are held back; the caller's other header lines go
  // along to the new site.
  EXPECT_EQ(second.Header("X-Other"), "kept");

  // Within the same site they stay.
  EXPECT_EQ(Fetch(server_.Url("/start"), options), "final GET ");
  EXPECT_EQ(server_.Requests().back().Header("Cookie"), "secret=1");
}

TEST_F(RedirectFetchTest, PostBecomesGetExceptOn307And308) {
  // The final page echoes what it received: after 302 and 303 the method is GET and the body is
  // gone, while 307 and 308 repeat the POST with "x=1".
  const std::pair<const char*, const char*> cases[] = {
      {"/post302", "final GET "},
      {"/post303", "final GET "},
      {"/post307", "final POST x=1"},
      {"/post308", "final POST x=1"},
  };
  for (const auto& [path, expected] : cases) {
    FetchOptions options;
    options.method = 1;
    options.postData = "x=1";
    EXPECT_EQ(Fetch(server_.Url(path), options), expected) << path;
    RawRequest last = server_.Requests().back();
    // a hop that turned into GET carries no body lines of the POST
    EXPECT_EQ(last.HeaderCount("Content-Length"), last.method == "POST" ? 1 : 0);
    EXPECT_EQ(last.HeaderCount("Content-Type"), last.method == "POST" ? 1 : 0);
  }
}

TEST_F(RedirectFetchTest, RedirectChainsEndAndOnlyWebAddressesAreFollowed) {
  std::string headers;
  FetchOptions options;
  options.responseHeaders = &headers;
  // When the chain reaches its limit the last redirect's own body and headers are returned, not an
  // empty result.
  EXPECT_EQ(Fetch(server_.Url("/loop"), options), "moved");
  // The first request is not a redirect, hence the one on top of kMaxRedirects.
  EXPECT_EQ(server_.RequestCount(), kMaxRedirects + 1);
  EXPECT_EQ(headers.substr(0, 20), "HTTP/1.1 302 Moved\r\n");

  EXPECT_EQ(Fetch(server_.Url("/ftp"), options), "moved");
  // The total grows by one, for "/ftp" itself. Its target is not a web address, so the redirect's
  // own page is the result here too.
  EXPECT_EQ(server_.RequestCount(), kMaxRedirects + 2);
}

}  // namespace
}  // namespace brisca::test
