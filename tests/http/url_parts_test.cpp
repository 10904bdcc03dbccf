#include "http/url_parts.h"

#include <gtest/gtest.h>

namespace brisca {
namespace {

// Where a request goes, as libcurl reads the address: the host and port it connects to, and
// the target of the request line.
struct AddressCase {
  const char* url;
  bool valid;
  const char* host;
  int port;
  const char* target;
};

TEST(UrlPartsTest, RequestGoesWhereTheParserSays) {
  const AddressCase cases[] = {
      {"http://www.Example.com/a/b?c=d", true, "www.example.com", 80, "/a/b?c=d"},
      {"http://host:8080/path/x?q=1&r=2", true, "host", 8080, "/path/x?q=1&r=2"},
      {"http://host", true, "host", 80, "/"},
      {"HTTP://host:81/p", true, "host", 81, "/p"},
      {"https://host:8443/x", true, "host", 8443, "/x"},
      {"https://host/x", true, "host", 443, "/x"},
      {"HTTPS://h:9/", true, "h", 9, "/"},
      // A query right after the host, and a colon or a scheme in it, stay in the query.
      {"http://host?x=a:5", true, "host", 80, "/?x=a:5"},
      {"http://host/a?u=https://x/y", true, "host", 80, "/a?u=https://x/y"},
      {"http://host:/", true, "host", 80, "/"},
      // The fragment is never sent; dot segments go as libcurl removes them.
      {"http://host/p?q#frag", true, "host", 80, "/p?q"},
      {"http://host/a/../b/./c", true, "host", 80, "/b/c"},
      {"http://host/s/%2e%2e/x", true, "host", 80, "/s/%2e%2e/x"},
      // Escapes in the host are undone, IPv4 numbers and IPv6 literals read as addresses.
      {"http://pan%2ebaidu%2ecom/s/x", true, "pan.baidu.com", 80, "/s/x"},
      {"http://0x7f.1:8080/", true, "127.0.0.1", 8080, "/"},
      {"http://[::1]:8080/a", true, "[::1]", 8080, "/a"},
      {"http://pan.baidu.com./x", true, "pan.baidu.com.", 80, "/x"},
      // Blanks and line breaks of a page's address are cleaned before it is read.
      {"http://host/a b\r\nc", true, "host", 80, "/a%20bc"},
      {"http://host/p\xCD\xF8?k=\xCB\xD1", true, "host", 80, "/p\xCD\xF8?k=\xCB\xD1"},
      // Nowhere: user info, a "\" in the authority, no host, a bad port, another scheme.
      {"http://127.0.0.1:18090@pan.baidu.com/s/x", false, "pan.baidu.com", 80, "/s/x"},
      {"http://127.0.0.1:18091\\@pan.baidu.com/s/x", false, "pan.baidu.com", 80, "/s/x"},
      {"http://a@b/", false, "b", 80, "/"},
      {"http://bad host/", false, "", 0, ""},
      {"http:///x", false, "", 0, ""},
      {"http://host:abc/", false, "", 0, ""},
      {"http://host:1.9/", false, "", 0, ""},
      {"http://host:0/", false, "", 0, ""},
      {"http://host:99999/", false, "", 0, ""},
      {"http://h\xCD\xF8/", false, "", 0, ""},
      {"http://[fe80::1%25eth0]/", false, "", 0, ""},
      {"ftp://host/x", false, "", 0, ""},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(c.url);
    const RequestAddress address = AddressOf(c.url);
    EXPECT_EQ(address.valid, c.valid);
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
    EXPECT_EQ(address.target, c.target);
  }
}

TEST(UrlPartsTest, MissingSchemeIsAdded) {
  const std::pair<const char*, const char*> cases[] = {
      {"host/x", "http://host/x"},       {"http://a", "http://a"},
      {"https://a", "https://a"},        {"HTTP://a", "HTTP://a"},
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
}

}  // namespace
}  // namespace brisca
