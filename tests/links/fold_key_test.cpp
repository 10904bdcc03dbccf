#include "links/fold_key.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/gbk.h"

namespace brisca {
namespace {

constexpr const char* kHex = "c12fe1c06bba254a9dc9f519b335aa7c1367a88a";
// The same 20 bytes in base32.
constexpr const char* kBase32 = "YEX6DQDLXISUVHOJ6UM3GNNKPQJWPKEK";

TEST(FoldKeyTest, MagnetLinksFoldByInfoHash) {
  const std::string key = std::string("magnet:") + kHex;
  struct Case {
    std::string address;
    std::optional<std::string> expected;
  } cases[] = {
      {std::string("magnet:?xt=urn:btih:") + kHex, key},
      {"MAGNET:?XT=URN:BTIH:C12FE1C06BBA254A9DC9F519B335AA7C1367A88A&dn=a", key},
      {std::string("magnet:?xt=urn:btih:") + kBase32 + "&dn=" + Gbk("电影"), key},
      {"magnet:?xt=urn:btih:yex6dqdlxisuvhoj6um3gnnkpqjwpkek", key},
      {std::string("magnet:?dn=x&tr=udp%3A%2F%2Ft&xt=urn:btih:") + kHex, key},
      {std::string("  magnet:?xt=urn:btih:") + kHex + "#frag \r\n", key},
      // A parameter value that merely contains the topic is not the topic.
      {std::string("magnet:?dn=axt=urn:btih:") + kHex, std::nullopt},
      {"magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88", std::nullopt},   // 39
      {"magnet:?xt=urn:btih:g12fe1c06bba254a9dc9f519b335aa7c1367a88a", std::nullopt},  // not hex
      {"magnet:?xt=urn:btih:YEX6DQDLXISUVHOJ6UM3GNNKPQJWPKE1", std::nullopt},  // 1 is not base32
      {"magnet:?dn=no-hash", std::nullopt},
      {"magnet:?xt=urn:btmh:1220abcdef", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FoldKey(c.address), c.expected) << c.address;
}

TEST(FoldKeyTest, HttpAddressesFoldOnSchemeHostAndDefaultPortOnly) {
  struct Case {
    const char* address;
    std::optional<std::string> expected;
  } cases[] = {
      {"http://pan.baidu.com/s/1AbC", "http://pan.baidu.com/s/1AbC"},
      {"HTTP://PAN.Baidu.COM/s/1AbC", "http://pan.baidu.com/s/1AbC"},
      {"http://pan.baidu.com:80/s/1AbC", "http://pan.baidu.com/s/1AbC"},
      {"http://pan.baidu.com:080/s/1AbC", "http://pan.baidu.com/s/1AbC"},
      {"http://pan.baidu.com:/s/1AbC", "http://pan.baidu.com/s/1AbC"},
      {"https://pan.baidu.com:443/s/1AbC", "https://pan.baidu.com/s/1AbC"},
      {"https://pan.baidu.com:80/s/1AbC", "https://pan.baidu.com:80/s/1AbC"},
      {"http://pan.baidu.com:443/s/1AbC", "http://pan.baidu.com:443/s/1AbC"},
      {"http://pan.baidu.com:8080/s/1AbC", "http://pan.baidu.com:8080/s/1AbC"},
      // The path and query keep their case and escapes; http and https stay apart.
      {"http://pan.baidu.com/S/1abc", "http://pan.baidu.com/S/1abc"},
      {"http://pan.baidu.com/s/%7e?pwd=AB", "http://pan.baidu.com/s/%7e?pwd=AB"},
      {"https://pan.baidu.com/s/1AbC", "https://pan.baidu.com/s/1AbC"},
      // An empty path and a path of "/" are the same.
      {"http://Pan.Baidu.com", "http://pan.baidu.com"},
      {"http://pan.baidu.com/", "http://pan.baidu.com"},
      {"http://pan.baidu.com:80/?a=1", "http://pan.baidu.com?a=1"},
      {"http://pan.baidu.com?a=1", "http://pan.baidu.com?a=1"},
      {"http://pan.baidu.com/#top", "http://pan.baidu.com#top"},
      {"http://pan.baidu.com//", "http://pan.baidu.com//"},
      // Dot segments go, as the request drops them; escapes stay as written.
      {"http://pan.baidu.com/a/../s/./1AbC", "http://pan.baidu.com/s/1AbC"},
      {"http://pan.baidu.com/s/%2e%2e/1AbC", "http://pan.baidu.com/s/%2e%2e/1AbC"},
      // The fragment is text like any other.
      {"http://a.example/p#Frag", "http://a.example/p#Frag"},
      {"http://[::1]:80/p", "http://[::1]/p"},
      {" \thttp://a.example/p\r\n", "http://a.example/p"},
      // Never folded.
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"ftp://a.example/p", std::nullopt},
      {"ed2k://|file|a|1|abc|/", std::nullopt},
      {"pan.baidu.com/s/1AbC", std::nullopt},
      {"http://", std::nullopt},
      {"http:///p", std::nullopt},
      {"http://a.example:8o/p", std::nullopt},
      {"http://a.example:99999/p", std::nullopt},
      {"http://a.example:0/p", std::nullopt},
      {"http://a b.example/p", std::nullopt},
      // Addresses that name their host ambiguously.
      {"http://User:Pw@A.example/p", std::nullopt},
      {"http://a.example\\@b.example/p", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FoldKey(c.address), c.expected) << c.address;
}

// GBK text in addresses: failure texts never fold; a GBK character in the host is no host
// (libcurl would read a second byte equal to "@" as user info), one in the path stays whole.
TEST(FoldKeyTest, GbkTextIsNeverMistakenForAddressParts) {
  EXPECT_FALSE(FoldKey(Gbk("获取地址失败")));
  EXPECT_FALSE(FoldKey(Gbk("超时返回，指定网站不能访问")));
  // "丂" is 0x81 0x40: its second byte is "@".
  EXPECT_FALSE(FoldKey("http://A.example" + Gbk("丂") + "b/p"));
  EXPECT_EQ(FoldKey("http://A.example/" + Gbk("丂") + "b/p"),
            "http://a.example/" + Gbk("丂") + "b/p");
  // "丄" is 0x81 0x41: its second byte is "A", which must stay as it is.
  EXPECT_FALSE(FoldKey("http://X" + Gbk("丄") + ".example/p"));
  EXPECT_EQ(FoldKey("http://X.example/" + Gbk("丄")), "http://x.example/" + Gbk("丄"));
  // A text ends at its first zero byte.
  EXPECT_EQ(FoldKey(std::string("http://a.example/p\0tail", 23)), "http://a.example/p");
}

}  // namespace
}  // namespace brisca
