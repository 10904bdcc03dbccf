#include "links/link_site.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/gbk.h"

namespace brisca {
namespace {

TEST(LinkSiteTest, AddressesOnASitesExactHostAndPortAreItsLinks) {
  const std::vector<LinkSite> sites = {
      {Gbk("百度网盘"), "pan.baidu.com", {}, {}},
      {Gbk("115网盘"), "115.com", {}, {}},
      {Gbk("本机网盘"), "127.0.0.1:8123", {}, {}},  // an override with a port
  };
  struct Case {
    const char* address;
    int expected;  // index in sites, -1 for none
  } cases[] = {
      {"http://pan.baidu.com/s/1abc", 0},
      {"HTTPS://PAN.BAIDU.COM/s/1abc", 0},
      {"https://pan.baidu.com:443/s/1abc", 0},
      {"http://pan.baidu.com:80/s/1abc", 0},
      {"http://115.com/lb/5lbd", 1},
      {"http://127.0.0.1:8123/s/x", 2},
      // Another port is another server: the scheme's default, or the port the site names.
      {"http://pan.baidu.com:8080/s/1abc", -1},
      {"http://pan.baidu.com:443/s/1abc", -1},
      {"http://127.0.0.1:39999/s/x", -1},
      {"http://127.0.0.1/s/x", -1},
      // An authority that names a user, or holds a "\", names its host ambiguously.
      {"http://127.0.0.1:18090@pan.baidu.com/s/x", -1},
      {"http://127.0.0.1:18091\\@pan.baidu.com/s/x", -1},
      {"http://user@pan.baidu.com/s/x", -1},
      // Subdomains and parent domains are other hosts.
      {"http://www.115.com/lb/5lbd", -1},
      {"http://yun.baidu.com/s/1abc", -1},
      {"http://baidu.com/s/1abc", -1},
      {"http://pan.baidu.com.evil.example/s/1abc", -1},
      {"http://evil.example/pan.baidu.com/s/1abc", -1},
      {"http://user@evil.example/?pan.baidu.com", -1},
      // Not addresses on a site at all.
      {"pan.baidu.com/s/1abc", -1},
      {"magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88a", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    const LinkSite* site = LinkSiteFor(c.address, sites);
    const LinkSite* expected = c.expected < 0 ? nullptr : &sites[size_t(c.expected)];
    EXPECT_EQ(site, expected) << c.address;
  }
  EXPECT_EQ(LinkSiteFor(Gbk("获取地址失败"), sites), nullptr);
}

}  // namespace
}  // namespace brisca
