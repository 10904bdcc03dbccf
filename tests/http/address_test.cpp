#include "http/address.h"

#include <gtest/gtest.h>

namespace brisca {
namespace {

TEST(ParseAddress, ReadsTheAuthorityAsTheConnectionWould) {
  struct Case {
    const char* text;
    const char* host;
    int port;
    bool userInfo;
    bool backslash;
  };
  const Case cases[] = {
      {"http://pan.baidu.com/s/x", "pan.baidu.com", 80, false, false},
      {"HTTPS://PAN.Baidu.COM/s/x", "pan.baidu.com", 443, false, false},
      {"http://127.0.0.1:18090@pan.baidu.com/s/x", "pan.baidu.com", 80, true, false},
      {"http://127.0.0.1:18091\\@pan.baidu.com/s/x", "pan.baidu.com", 80, true, true},
      {"http://pan.baidu.com./s/%2e", "pan.baidu.com.", 80, false, false},
      {"http://[::1]:8080/a", "[::1]", 8080, false, false},
      {"http://ex%61mple.COM/a", "example.com", 80, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto address = ParseAddress(c.text);
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->port, c.port);
    EXPECT_EQ(address->hasUserInfo, c.userInfo);
    EXPECT_EQ(address->backslashInAuthority, c.backslash);
  }
}

TEST(ParseAddress, RefusesWhatIsNoAbsoluteAddress) {
  for (const char* text :
       {"", "/d/1.html", "magnet:?xt=urn:btih:abc", "http://a b/", "http://host:99999/",
        "http://host/\r\nX: y", "http://host:0/", "http:///x", "http://[fe80::1%25eth0]/",
        // 0x81 0x40 is one GBK character; libcurl would read its second byte as "@".
        "http://a.example\x81\x40"
        "b/p",
        "http://\xCD\xF8.example/",
        // A host that reads differently once decoded: "11" written plainly is 0.0.0.11.
        "http://%31%31:8080/", "http://a%40b/",
        // One slash: the "//" of the query is no authority.
        "http:/%31/x?a=//b", "http:/example.com/x?a=//b"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseAddress(text).has_value());
  }
}

TEST(ParseAddress, KeepsGbkBytesInThePath) {
  const auto address = ParseAddress("http://pan.baidu.com/s/1a\xbd\xcc\xb3\xcc?pwd=ab");
  ASSERT_TRUE(address.has_value());
  EXPECT_EQ(address->path, "/s/1a\xbd\xcc\xb3\xcc");
  EXPECT_EQ(address->query.value_or(""), "pwd=ab");
  EXPECT_EQ(ComposeAddress(*address), "http://pan.baidu.com/s/1a\xbd\xcc\xb3\xcc?pwd=ab");
}

TEST(ResolveReference, FollowsRfc3986) {
  const char* base = "http://a.test:81/b/c/d?q";
  struct Case {
    const char* reference;
    const char* resolved;
  };
  const Case cases[] = {
      {"g", "http://a.test:81/b/c/g"},
      {"/d/1.html", "http://a.test:81/d/1.html"},
      {"../g?x=1&y=2", "http://a.test:81/b/g?x=1&y=2"},
      {"//other.test/p", "http://other.test/p"},
      {"https://x.test/", "https://x.test/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(ResolveReference(base, c.reference).value_or("-"), c.resolved);
  }
  EXPECT_FALSE(ResolveReference("not an address", "g").has_value());
}

}  // namespace
}  // namespace brisca
