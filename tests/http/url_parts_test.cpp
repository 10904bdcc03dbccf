#include "http/url_parts.h"

#include <gtest/gtest.h>

namespace brisca {
namespace {

struct AddressCase {
  const char* url;
  const char* host;
  const char* path;
  int port;         // UrlPort
  int requestPort;  // where the request really goes (-1: nowhere)
};

TEST(UrlPartsTest, HostPathAndPortOfAddresses) {
  const AddressCase cases[] = {
      {"http://www.Example.com/a/b?c=d", "www.example.com", "/a/b?c=d", 80, 80},
      {"http://host:8080/path/x?q=1&r=2", "host", "/path/x?q=1&r=2", 8080, 8080},
      {"http://host", "host", "/", 80, 80},
      {"http://host?x=1", "host?x=1", "/", 80, 80},
      {"host/p", "host", "/p", 80, 80},
      {"host:82/p", "host", "/p", 82, 82},
      {"HTTP://host:81/p", "http", "//host:81/p", 81, 81},
      // "https://" inside the query of a plain-HTTP address
      {"http://host/a?u=https://x/y", "host", "/a?u=https://x/y", 80, 80},
      // a scheme in capitals got a second, lower-case one in front
      {"http://HTTP://Host/x", "http", "//HTTP://Host/x", 0, 80},
      // both schemes are deleted anywhere before the host is cut out
      // and when the host so made is not in the address, the path starts at the first "/"
      {"http://host?x=https://evil/", "host?x=evil", "//host?x=https://evil/", 0, 80},
      {"http://ahttp://b/c", "ab", "//ahttp://b/c", 0, 80},
      // not a number after the colon: 0, which means the default port
      {"http://host:abc/", "host", "/", 0, 80},
      {"http://host:/", "host", "/", 0, 80},
      {"http://host:1.9/", "host", "/", 1, 1},
      {"http://host?x=a:5", "host?x=a", "/", 5, 5},
      {"http://host/p?x=a:5", "host", "/p?x=a:5", 80, 80},
      {"http://host:99999/", "host", "/", 99999, -1},
      // UrlPort cannot see the port of an HTTPS address; the request still uses it
      {"https://host:8443/x", "host", "/x", 0, 8443},
      {"https://host/x", "host", "/x", 0, 443},
      {"HTTPS://h:9/", "https", "//h:9/", 0, 9},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(UrlHost(c.url), c.host);
    EXPECT_EQ(UrlPath(c.url), c.path);
    EXPECT_EQ(UrlPort(c.url), c.port);
    EXPECT_EQ(RequestPort(c.url), c.requestPort);
  }
}

TEST(UrlPartsTest, HostIsLoweredOnlyOutsideDoubleByteCharacters) {
  // 0x81 0x41 is one character whose second byte happens to be 'A'.
  EXPECT_EQ(UrlHost("http://\x81\x41"
                    "BC.Com/x"),
            "\x81\x41"
            "bc.com");
}

TEST(UrlPartsTest, HttpsIsRecognisedIgnoringCase) {
  EXPECT_TRUE(IsHttpsUrl("https://a/"));
  EXPECT_TRUE(IsHttpsUrl("HTTPS://a/"));
  EXPECT_FALSE(IsHttpsUrl("http://a/?https://b"));
  EXPECT_FALSE(IsHttpsUrl("https:/"));
}

TEST(UrlPartsTest, MissingSchemeIsAddedCaseSensitively) {
  const std::pair<const char*, const char*> cases[] = {
      {"host/x", "http://host/x"},       {"http://a", "http://a"},
      {"https://a", "https://a"},        {"HTTP://a", "http://HTTP://a"},
      {" http://a", "http:// http://a"}, {"ftp://a", "http://ftp://a"},
      {"http:/a", "http://http:/a"},
  };
  for (const auto& [before, after] : cases) {
    std::string url = before;
    EXPECT_EQ(AddMissingScheme(url), std::string(before) != after) << before;
    EXPECT_EQ(url, after);
  }
}

TEST(UrlPartsTest, RequestTargetStaysOneLine) {
  EXPECT_EQ(CleanRequestTarget("/a b\r\nX-Injected: 1"), "/a%20bX-Injected:%201");
  EXPECT_EQ(CleanRequestTarget(std::string("/\x01\x7F\t", 4)), "/%01%7F%09");
  EXPECT_EQ(CleanRequestTarget("/s?q=\xCD\xF8%20#f"), "/s?q=\xCD\xF8%20#f");
}

TEST(UrlPartsTest, AddressOfTellsWhereTheRequestGoes) {
  RequestAddress plain = AddressOf("http://127.0.0.1:8080/p?q=1");
  EXPECT_TRUE(plain.valid);
  EXPECT_FALSE(plain.https);
  EXPECT_EQ(plain.host, "127.0.0.1");
  EXPECT_EQ(plain.port, 8080);
  EXPECT_EQ(plain.target, "/p?q=1");
  EXPECT_EQ(AbsoluteAddress(plain), "http://127.0.0.1:8080/p?q=1");
  EXPECT_EQ(ProxyRequestTarget(plain), "http://127.0.0.1:8080/p?q=1");
  EXPECT_EQ(ProxyRequestTarget(AddressOf("http://a.b/x")), "http://a.b/x");

  RequestAddress secure = AddressOf("https://Example.com:8443/x");
  EXPECT_TRUE(secure.valid);
  EXPECT_TRUE(secure.https);
  EXPECT_EQ(AbsoluteAddress(secure), "https://example.com:8443/x");
  EXPECT_FALSE(SameOrigin(plain, secure));
  EXPECT_TRUE(SameOrigin(plain, AddressOf("http://127.0.0.1:8080/other")));

  for (const char* bad : {"http://bad host/", "http://a@b/", "http://host:99999/", "http:///x",
                          "http://h\xCD\xF8/"}) {
    EXPECT_FALSE(AddressOf(bad).valid) << bad;
  }
}

}  // namespace
}  // namespace brisca
