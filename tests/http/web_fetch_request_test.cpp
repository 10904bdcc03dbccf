// What goes out: the request line, the header lines in order, the body, the address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/fetch_test_support.h"
#include "http/header_block.h"
#include "http/http_test_server.h"

namespace brisca::test {
namespace {

// The literals join into a single header line, which the tests compare as a whole, so even a
// changed blank between two types fails them.
const std::string kAcceptLine =
    "Accept: image/gif, image/bmp, image/x-xbitmap, image/jpeg, "
    "image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*";
const std::string kLanguageLine = "Accept-Language: zh-cn";
const std::string kAgentLine = "User-Agent: " + std::string(kDefaultUserAgent);

class WebFetchRequestTest : public FetchTest {
 protected:
  HttpTestServer server_{[](const RawRequest&) { return RawReply::Text("ok"); }};
  std::string HostLine() const { return "Host: 127.0.0.1:" + std::to_string(server_.Port()); }
  // ASSERT cannot be used in a function that returns a value. A wrong count is therefore only
  // recorded, and an empty list gives a blank request instead of calling back() on nothing.
  RawRequest Only() const {
    std::vector<RawRequest> requests = server_.Requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? RawRequest{} : requests.back();
  }
};

TEST_F(WebFetchRequestTest, RequestLineCarriesPathQueryAndPort) {
  const std::pair<std::string, std::string> cases[] = {
      {"/search/list?q=a%20b&page=2", "GET /search/list?q=a%20b&page=2 HTTP/1.1"},
      {"", "GET / HTTP/1.1"},
      {"/a?u=https://x/y", "GET /a?u=https://x/y HTTP/1.1"},  // still plain HTTP
      {"/p\xCD\xF8?k=\xCB\xD1", "GET /p\xCD\xF8?k=\xCB\xD1 HTTP/1.1"},
  };
  int count = 0;
  for (const auto& [path, requestLine] : cases) {
    EXPECT_EQ(Fetch(server_.Url(path)), "ok") << path;
    // The server is shared by all cases, so count is the running total. Waiting for it makes
    // back() the request of this case and not of the one before.
    ASSERT_TRUE(server_.WaitForRequests(++count, std::chrono::seconds(2)));
    RawRequest request = server_.Requests().back();
    EXPECT_EQ(request.requestLine, requestLine);
    EXPECT_EQ(request.Header("Host"), "127.0.0.1:" + std::to_string(server_.Port()));
  }
}

struct HeaderCase {
  const char* name;
  FetchOptions options;
  // the lines after Host (and after curl's User-Agent line when the caller gives none)
  std::vector<std::string> lines;
  std::string body;
};

// Each case changes one thing against the plain GET, so its expected list shows which default
// lines the options replace, drop or move.
TEST_F(WebFetchRequestTest, HeaderLinesArriveExactlyAsAssembled) {
  const std::string url = server_.Url("/h?x=1");
  const std::string referer = "Referer: " + url;
  FetchOptions post;
  post.method = 1;
  post.postData = "a=1&b=2";
  FetchOptions emptyPost;
  emptyPost.method = 1;
  FetchOptions encoding;
  // The name merely starts with "Accept", yet that is enough to drop the default Accept line.
  // Accept-Language is still sent.
  encoding.extraHeaders = "Accept-Encoding: identity\r\n";
  FetchOptions ownReferer;
  ownReferer.extraHeaders = "Referer: http://example.invalid/from\r\n";
  FetchOptions noReferer;
  // RefererNo is a marker without a colon: it turns the default Referer off and is itself removed,
  // while the line after it is kept.
  noReferer.extraHeaders = "RefererNo\r\nX-Kept: 1\r\n";
  FetchOptions cookies;
  cookies.cookies = "k1=v1; k2=v2";
  FetchOptions agent;
  // The extra blanks around the value are trimmed, so "  BriscaTest/2.0 " arrives as
  // "BriscaTest/2.0".
  agent.extraHeaders = "User-Agent:  BriscaTest/2.0 \r\nX-Second: 2\r\n";
  FetchOptions getWithBody;
  // The method stays at its default, GET, so this text must appear neither as a body nor through
  // Content-Type or Content-Length lines.
  getWithBody.postData = "ignored";
  FetchOptions fields;
  fields.extraHeaders = "X-Line: 1\r\n";
  fields.headers = {{"Referer", "http://h/from\r\nX-Injected: 1"},
                    {"X-Injected\r\nX-Other", "dropped"},
                    {"User-Agent", "Field/1\n"}};

  const HeaderCase cases[] = {
      {"plain GET", {}, {kAgentLine, kAcceptLine, referer, kLanguageLine}, ""},
      {"POST with a body",
       post,
       {kAgentLine, kAcceptLine, referer, kLanguageLine,
        "Content-Type: application/x-www-form-urlencoded", "Content-Length: 7"},
       "a=1&b=2"},
      {"POST without a body", emptyPost, {kAgentLine, kAcceptLine, referer, kLanguageLine}, ""},
      {"GET sends no body", getWithBody, {kAgentLine, kAcceptLine, referer, kLanguageLine}, ""},
      {"header fields follow the caller's lines, one clean line each",
       fields,
       {"X-Line: 1", "Referer: http://h/fromX-Injected: 1", "User-Agent: Field/1", kAcceptLine,
        kLanguageLine},
       ""},
      {"an Accept word suppresses the Accept line",
       encoding,
       {kAgentLine, "Accept-Encoding: identity", referer, kLanguageLine},
       ""},
      {"the caller's Referer is kept alone",
       ownReferer,
       {kAgentLine, "Referer: http://example.invalid/from", kAcceptLine, kLanguageLine},
       ""},
      {"RefererNo leaves no Referer and no marker",
       noReferer,
       {kAgentLine, "X-Kept: 1", kAcceptLine, kLanguageLine},
       ""},
      {"cookie text is sent as it is",
       cookies,
       {kAgentLine, kAcceptLine, referer, kLanguageLine, "Cookie: k1=v1; k2=v2"},
       ""},
      {"the caller's user agent replaces the default",
       agent,
       {"User-Agent: BriscaTest/2.0", "X-Second: 2", kAcceptLine, referer, kLanguageLine},
       ""},
  };
  int count = 0;
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Fetch(url, c.options), "ok");
    ASSERT_TRUE(server_.WaitForRequests(++count, std::chrono::seconds(2)));
    RawRequest request = server_.Requests().back();
    // Host comes first and its port is known only at run time, so it is added here and not in the
    // table. Comparing whole lists also catches an extra line or a changed order.
    std::vector<std::string> expected{HostLine()};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(request.HeaderLines(), expected);
    EXPECT_EQ(request.method, c.options.method == 1 ? "POST" : "GET");
    EXPECT_EQ(request.body, c.body);
    // Searches the entire head, so the marker is found even if it ended up inside another line.
    EXPECT_EQ(request.head.find("RefererNo"), std::string::npos);
  }
}

TEST_F(WebFetchRequestTest, OutsideTextCannotAddHeaderLines) {
  FetchOptions splitLine;
  // A bare line feed inside a caller's line drops that whole line, X-Split included. The X-Kept
  // line after it survives.
  splitLine.extraHeaders = "X-Split: a\nX-Injected: 1\r\nX-Kept: 1\r\n";
  FetchOptions cookieText;
  cookieText.cookies = "c=1\r\nX-Injected: 2";
  FetchOptions agent;
  agent.extraHeaders = "User-Agent: ua\r\nX-Injected: 3\n\r\n";
  FetchOptions agentLine;
  // The user agent is treated differently from X-Split: the line feed is removed and the rest is
  // kept, giving "uaX-Injected: 4" as one value.
  agentLine.extraHeaders = "User-Agent: ua\nX-Injected: 4\r\n";

  struct Case {
    std::string url;
    FetchOptions options;
  };
  const Case cases[] = {
      {server_.Url("/a\r\nX-Injected: 0"), {}}, {server_.Url("/b"), splitLine},
      {server_.Url("/c"), cookieText},          {server_.Url("/d"), agent},
      {server_.Url("/e"), agentLine},
  };
  int count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Fetch(c.url, c.options), "ok");
    ASSERT_TRUE(server_.WaitForRequests(++count, std::chrono::seconds(2)));
    RawRequest request = server_.Requests().back();
    EXPECT_EQ(request.HeaderCount("X-Injected"), 0) << request.head;
    EXPECT_EQ(request.HeaderCount("X-Split"), 0);
  }
  std::vector<RawRequest> requests = server_.Requests();
  // Each case sends one request, so the indexes below follow the order of the table. ASSERT stops
  // the test before a short list is indexed.
  ASSERT_EQ(requests.size(), 5u);
  // The CR LF is gone and the blank is sent as %20 in the request line, while the Referer keeps it
  // as a plain blank.
  EXPECT_EQ(requests[0].requestLine, "GET /aX-Injected:%200 HTTP/1.1");
  EXPECT_EQ(requests[0].Header("Referer"), server_.Url("/aX-Injected: 0"));
  EXPECT_EQ(requests[1].Header("X-Kept"), "1");
  EXPECT_EQ(requests[2].Header("Cookie"), "c=1X-Injected: 2");
  EXPECT_EQ(requests[4].Header("User-Agent"), "uaX-Injected: 4");
}

TEST_F(WebFetchRequestTest, AddressWithoutSchemeIsPrefixedAndWrittenBack) {
  // WebFetch takes the address by reference and writes the completed form into it, so a named
  // string is needed here.
  std::string url = "127.0.0.1:" + std::to_string(server_.Port()) + "/x?y=1";
  EXPECT_EQ(WebFetch(url), "ok");
  EXPECT_EQ(url, server_.Url("/x?y=1"));
  // Only() expects exactly one request, so it has to run before the second fetch below.
  RawRequest request = Only();
  EXPECT_EQ(request.requestLine, "GET /x?y=1 HTTP/1.1");
  EXPECT_EQ(request.Header("Referer"), url);

  std::string full = server_.Url("/z");
  EXPECT_EQ(WebFetch(full), "ok");
  EXPECT_EQ(full, server_.Url("/z"));
}

TEST_F(WebFetchRequestTest, EmptyOrBlankAddressMakesNoRequest) {
  // The loop variable is a copy, since WebFetch may write to its argument; comparing with before
  // shows that a blank address is not touched.
  for (std::string url : {std::string(), std::string("   "), std::string(" \t ")}) {
    const std::string before = url;
    std::string headers = "keep";
    std::string cookies = "keep";
    FetchOptions options;
    options.responseHeaders = &headers;
    options.responseCookies = &cookies;
    EXPECT_EQ(WebFetch(url, options), "");
    EXPECT_EQ(url, before);
    // With no request made the outputs keep their old text, unlike a failed request, which empties
    // them.
    EXPECT_EQ(headers, "keep");
    EXPECT_EQ(cookies, "keep");
    EXPECT_EQ(RunningFetchWorkers(), 0);
  }
  EXPECT_EQ(server_.ConnectionCount(), 0);
}

TEST_F(WebFetchRequestTest, ExplicitPortOfAnHttpsAddressIsUsed) {
  // The server speaks plain HTTP, so the handshake fails; what counts is where it went.
  std::string headers = "keep";
  FetchOptions options;
  options.responseHeaders = &headers;
  EXPECT_EQ(Fetch("https://127.0.0.1:" + std::to_string(server_.Port()) + "/s", options), "");
  // The attempt was counted by this server, so the port in the address was used and not the HTTPS
  // default of 443. No HTTP request follows the failed handshake.
  EXPECT_EQ(server_.TlsAttemptCount(), 1);
  EXPECT_EQ(server_.RequestCount(), 0);
  EXPECT_EQ(headers, "");  // a failed request empties the outputs it was given
}

}  // namespace
}  // namespace brisca::test
