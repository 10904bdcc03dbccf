#include "http/header_block.h"

#include <gtest/gtest.h>

#include "http/redirects.h"

namespace brisca {
namespace {

const std::string kAccept(kDefaultAcceptLine);
const std::string kUrl = "http://h/p?q=1";
const std::string kReferer = "Referer: " + kUrl + "\r\n";
const std::string kLanguage = "Accept-Language: zh-cn\r\n";

struct BlockCase {
  const char* name;
  std::string callerHeaders;
  std::string url;
  bool post;
  size_t bodyLength;
  std::string cookies;
  std::string expected;
};

TEST(HeaderBlockTest, LinesAreAddedInOrderUnlessTheWordIsThere) {
  const BlockCase cases[] = {
      {"plain GET", "", kUrl, false, 0, "", kAccept + kReferer + kLanguage},
      {"any Accept word suppresses the Accept line", "Accept-Encoding: gzip\r\n", kUrl, false, 0,
       "", "Accept-Encoding: gzip\r\n" + kReferer + kLanguage},
      {"Accept-Language suppresses both", "Accept-Language: en\r\n", kUrl, false, 0, "",
       "Accept-Language: en\r\n" + kReferer},
      {"a Referer line is kept alone", "Referer: http://r/\r\n", kUrl, false, 0, "",
       "Referer: http://r/\r\n" + kAccept + kLanguage},
      {"the word Referer anywhere counts", "X-Mode: referer\r\n", kUrl, false, 0, "",
       "X-Mode: referer\r\n" + kAccept + kLanguage},
      {"RefererNo is deleted and adds no Referer", "RefererNo\r\n", kUrl, false, 0, "",
       "\r\n" + kAccept + kLanguage},
      {"only the exact spelling of RefererNo is deleted", "X-A: refererno\r\n", kUrl, false, 0, "",
       "X-A: refererno\r\n" + kAccept + kLanguage},
      {"POST with a body", "", kUrl, true, 7, "",
       kAccept + kReferer + kLanguage +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 7\r\n"},
      {"POST without a body", "", kUrl, true, 0, "", kAccept + kReferer + kLanguage},
      {"GET ignores the body length", "", kUrl, false, 9, "", kAccept + kReferer + kLanguage},
      {"caller's Content-Type", "Content-Type: text/plain\r\n", kUrl, true, 3, "",
       "Content-Type: text/plain\r\n" + kAccept + kReferer + kLanguage + "Content-Length: 3\r\n"},
      {"cookie text ends the block with an empty line", "", kUrl, false, 0, "a=1; b=2",
       kAccept + kReferer + kLanguage + "Cookie: a=1; b=2\r\n\r\n"},
      {"cookie text of blanks is still sent", "", kUrl, false, 0, "   ",
       kAccept + kReferer + kLanguage + "Cookie:    \r\n\r\n"},
      {"line breaks from the address and the cookie text are removed", "",
       "http://h/a\r\nX-Evil: 1", false, 0, "c=1\r\nX-Evil: 2",
       kAccept + "Referer: http://h/aX-Evil: 1\r\n" + kLanguage + "Cookie: c=1X-Evil: 2\r\n\r\n"},
      {"texts end at their first zero byte", std::string("X-A: 1\r\n\0X-B: 2\r\n", 17), kUrl, false,
       0, "", "X-A: 1\r\n" + kAccept + kReferer + kLanguage},
  };
  for (const BlockCase& c : cases) {
    EXPECT_EQ(BuildHeaderBlock(c.callerHeaders, c.url, c.post, c.bodyLength, c.cookies), c.expected)
        << c.name;
  }
}

TEST(HeaderBlockTest, UserAgentComesFromTheCallersLine) {
  EXPECT_EQ(UserAgentFor(""), kDefaultUserAgent);
  EXPECT_EQ(UserAgentFor("X-A: 1\r\n"), kDefaultUserAgent);
  EXPECT_EQ(UserAgentFor("User-Agent:  My/1.0 \r\n"), "My/1.0");
  EXPECT_EQ(UserAgentFor("X: 1\r\nuser-agent: low\r\n"), "low");
  EXPECT_EQ(UserAgentFor("X: 1\r\nUser-Agent: NoLineEnd"), "");
  EXPECT_EQ(UserAgentFor("User-Agent: ua\nX-Evil: 1\r\n"), "uaX-Evil: 1");
}

TEST(HeaderBlockTest, HeaderFieldsBecomeOneCleanLineEach) {
  const std::vector<HeaderField> fields = {
      {"Referer", "http://h/a\r\nX-Injected: 1"},
      {"X-Tab",
       " a\tb\x01"
       "c\x7F "},
      {"Bad Name", "dropped"},
      {"X-Split\r\nX-Injected", "dropped"},
      {"", "dropped"},
      {"X-Empty", "\r\n"},
  };
  EXPECT_EQ(JoinHeaderFields(fields),
            "Referer: http://h/aX-Injected: 1\r\nX-Tab: abc\r\nX-Empty: \r\n");

  // The fields count in the word tests (no second Referer), but a marker in a field's value
  // is text, not the caller's "RefererNo".
  EXPECT_EQ(BuildHeaderBlock("", kUrl, false, 0, "", "Referer: http://r/\r\n"),
            "Referer: http://r/\r\n" + kAccept + kLanguage);
  EXPECT_EQ(BuildHeaderBlock("", kUrl, false, 0, "", "X-Note: RefererNo\r\n"),
            "X-Note: RefererNo\r\n" + kAccept + kLanguage);
  EXPECT_EQ(BuildHeaderBlock("RefererNo\r\n", kUrl, false, 0, "", "X-A: 1\r\n"),
            "\r\nX-A: 1\r\n" + kAccept + kLanguage);

  // Only a field named User-Agent sets the agent; "User-Agent:" inside a value does not.
  EXPECT_EQ(UserAgentFor("", {{"Referer", "http://h/User-Agent: evil"}}), kDefaultUserAgent);
  EXPECT_EQ(UserAgentFor("User-Agent: line\r\n", {{"user-agent", " Mine/1\r\n "}}), "Mine/1");
  EXPECT_EQ(UserAgentFor("User-Agent: line\r\n", {}), "line");
}

TEST(HeaderBlockTest, OnlyWellFormedSingleLinesGoOut) {
  const std::string block =
      "A: 1\r\n\r\nB:  \r\nC 1\r\nD: x\ny\r\nE;\r\nBad Name: 1\r\nF: 1\rG: 2\r\n"
      "Cookie: k=v\r\nAuthorization: Basic x\r\nH: last";
  SendableHeaders all = SendableHeaderLines(block, {});
  EXPECT_EQ(all.lines, (std::vector<std::string>{"A: 1", "B;", "Cookie: k=v",
                                                 "Authorization: Basic x", "H: last"}));
  EXPECT_TRUE(all.cookieValues.empty());

  SendableHeaders merged = SendableHeaderLines(block, {.takeCookieLines = true});
  EXPECT_EQ(merged.lines,
            (std::vector<std::string>{"A: 1", "B;", "Authorization: Basic x", "H: last"}));
  EXPECT_EQ(merged.cookieValues, std::vector<std::string>{"k=v"});

  SendableHeaders elsewhere =
      SendableHeaderLines(block, {.takeCookieLines = true, .dropCredentials = true});
  EXPECT_EQ(elsewhere.lines, (std::vector<std::string>{"A: 1", "B;", "H: last"}));
  EXPECT_TRUE(elsewhere.cookieValues.empty());
}

TEST(HeaderBlockTest, ClientDefaultsAreSwitchedOffUnlessTheBlockHasThem) {
  SendableHeaders get{{"Accept: text/html"}, {}};
  SuppressClientDefaults(get, false, 0);
  EXPECT_EQ(get.lines, (std::vector<std::string>{"Accept: text/html", "Expect:"}));

  // A blank caller line is sent empty, and curl's own line must not join it.
  SendableHeaders blank{{"Accept;"}, {}};
  SuppressClientDefaults(blank, false, 0);
  EXPECT_EQ(blank.lines, (std::vector<std::string>{"Accept;", "Accept:", "Expect:"}));

  SendableHeaders emptyPost{{}, {}};
  SuppressClientDefaults(emptyPost, true, 0);
  EXPECT_EQ(emptyPost.lines,
            (std::vector<std::string>{"Accept:", "Expect:", "Content-Type:", "Content-Length:"}));

  SendableHeaders post{{"content-type: a/b", "Content-Length: 3"}, {}};
  SuppressClientDefaults(post, true, 3);
  EXPECT_EQ(post.lines, (std::vector<std::string>{"content-type: a/b", "Content-Length: 3",
                                                  "Accept:", "Expect:"}));
}

TEST(HeaderBlockTest, ResponseCookiesAreCollectedLineByLine) {
  ResponseCookies cookies = CollectResponseCookies(
      "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; Path=/\r\nset-cookie: lang=zh\r\n"
      "X-Note: Set-Cookie: z=9; p\r\nSet-Cookie:tight=1\r\nX: 1\r\n\r\n");
  // A line without ";" adds only ";"; the rule cuts 12 bytes wherever the name stands.
  EXPECT_EQ(cookies.pairs, "a=1;;Cookie: z=9;");
  EXPECT_EQ(cookies.lines, (std::vector<std::string>{"a=1; Path=/", "lang=zh", "Cookie: z=9; p"}));

  ResponseCookies none = CollectResponseCookies("HTTP/1.1 200 OK\r\nX: 1\r\n\r\n");
  EXPECT_EQ(none.pairs, "");
  EXPECT_TRUE(none.lines.empty());
}

TEST(RedirectTest, LocationIsResolvedAgainstTheHop) {
  const std::string base = "http://127.0.0.1:8080/dir/page?x=1";
  EXPECT_EQ(ResolveRedirect(base, "next"), "http://127.0.0.1:8080/dir/next");
  EXPECT_EQ(ResolveRedirect(base, "/abs?q=1"), "http://127.0.0.1:8080/abs?q=1");
  EXPECT_EQ(ResolveRedirect(base, "//other.test/x"), "http://other.test/x");
  EXPECT_EQ(ResolveRedirect(base, "https://other.test:8443/x#frag"), "https://other.test:8443/x");
  EXPECT_EQ(ResolveRedirect(base, "/a b"), "http://127.0.0.1:8080/a%20b");
  for (const char* refused : {"", "ftp://other.test/x", "javascript:alert(1)", "file:///etc/passwd",
                              "http://127.0.0.1:18096@localhost/s/hop", "//user@localhost/x",
                              "http://127.0.0.1:18096\\@localhost/s/hop"})
    EXPECT_EQ(ResolveRedirect(base, refused), std::nullopt) << refused;
}

TEST(RedirectTest, WhichStatusesAreFollowedAndHow) {
  for (long status : {301L, 302L, 303L, 307L, 308L}) EXPECT_TRUE(IsFollowedRedirect(status));
  for (long status : {200L, 300L, 304L, 305L, 404L}) EXPECT_FALSE(IsFollowedRedirect(status));
  EXPECT_TRUE(RedirectTurnsIntoGet(302));
  EXPECT_TRUE(RedirectTurnsIntoGet(303));
  EXPECT_FALSE(RedirectTurnsIntoGet(307));
  EXPECT_FALSE(RedirectTurnsIntoGet(308));
  EXPECT_EQ(LocationOf("HTTP/1.1 302 Found\r\nX-Location: no\r\nlocation:  /x \r\n\r\n"), "/x");
  EXPECT_EQ(LocationOf("HTTP/1.1 302 Found\r\n\r\n"), "");
}

}  // namespace
}  // namespace brisca
