// The 网盘 column's name for an address: the sites, the drives table, magnet and ed2k links.
#include "providers/drive_names.h"

#include <gtest/gtest.h>

#include "support/sources_folder.h"
#include "text/gbk.h"

namespace brisca {
namespace {

struct Case {
  const char* address;
  const char* drive;  // UTF-8; "" for none
};

const Case kCases[] = {
    // The sites of the radio boxes, then every drive of the drives table.
    {"https://pan.baidu.com/s/1AbC", "百度网盘"},
    {"http://www.ctfile.com/file/1", "城通网盘"},
    {"https://kuai.xunlei.com/d/1", "迅雷快传"},
    {"https://www.aliyundrive.com/s/abc", "阿里云盘"},
    {"https://www.alipan.com/s/abc", "阿里云盘"},
    {"https://pan.quark.cn/s/abc", "夸克网盘"},
    {"https://cloud.189.cn/t/abc", "天翼云盘"},
    {"https://www.123pan.com/s/abc", "123云盘"},
    {"https://123pan.cn/s/abc", "123云盘"},
    {"https://www.123684.com/s/abc", "123云盘"},
    {"https://www.123685.com/s/abc", "123云盘"},
    {"https://www.123912.com/s/abc", "123云盘"},
    {"https://www.123592.com/s/abc", "123云盘"},
    {"https://drive.uc.cn/s/abc", "UC网盘"},
    {"https://pan.xunlei.com/s/abc", "迅雷云盘"},
    {"https://caiyun.139.com/m/i?abc", "移动云盘"},
    {"https://yun.139.com/link/abc", "移动云盘"},
    {"https://115.com/s/abc", "115网盘"},
    {"https://115cdn.com/s/abc", "115网盘"},
    {"https://anxia.com/s/abc", "115网盘"},
    {"https://mypikpak.com/s/abc", "PikPak"},
    // Subdomains count, for the sites too; a parent domain or a look-alike does not.
    {"https://a.b.aliyundrive.com/s/x", "阿里云盘"},
    {"https://m.pan.baidu.com/s/1", "百度网盘"},
    {"https://www.115.com/s/abc", "115网盘"},
    {"https://quark.cn/s/abc", ""},
    {"https://139.com/", ""},
    {"https://evil-aliyundrive.com/s/x", ""},
    {"https://aliyundrive.com.evil.test/s/x", ""},
    {"https://xaliyundrive.com/s/x", ""},
    {"https://baidu.com/s/1", ""},
    // Case, a trailing dot, ports, blanks around the address.
    {"HTTPS://PAN.QUARK.CN/s/ABC", "夸克网盘"},
    {"https://pan.quark.cn./s/abc", "夸克网盘"},
    {"https://pan.quark.cn:8443/s/abc", "夸克网盘"},
    {"http://pan.baidu.com:8080/s/1", "百度网盘"},
    {"  https://pan.quark.cn/s/abc \r\n", "夸克网盘"},
    // An authority naming a user, or holding a backslash, leads elsewhere than it shows.
    {"https://pan.baidu.com@evil.test/s/1", ""},
    {"https://user@pan.baidu.com/s/1", ""},
    {"https://user:pw@pan.quark.cn/s/1", ""},
    {"https://evil.test\\@pan.quark.cn/s/1", ""},
    // Links that are no http(s) address.
    {"magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567&dn=x", "磁力链接"},
    {"MAGNET:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567", "磁力链接"},
    {"ed2k://|file|x.mkv|1024|0123456789ABCDEF0123456789ABCDEF|/", "电驴链接"},
    {"ED2K://|file|x.mkv|1024|0123456789ABCDEF0123456789ABCDEF|/", "电驴链接"},
    {"ftp://pan.baidu.com/s/1", ""},
    {"thunder://QUFodHRwOi8vYS5jb20vWlo=", ""},
    {"pan.baidu.com/s/1", ""},
    {"/s/1", ""},
    {"", ""},
    {"not an address", ""},
};

TEST(DriveNames, TableOfAddresses) {
  const SourceRegistry registry = SourceRegistry::Load("");
  ASSERT_TRUE(registry.Rejected().empty());
  for (const Case& c : kCases) {
    EXPECT_EQ(Utf8(DriveNameFor(c.address, registry)), c.drive) << c.address;
  }
}

// A user's sites file moves a site: the column follows it (its port aside) and the site comes
// before the drives table, so a drive host given to a site shows the site's caption.
TEST(DriveNames, TheSitesAsCorrectedComeFirst) {
  testkit::SourcesFolder folder;
  folder.Write("sites.toml",
               "schema = 1\nrevision = 2\n[[site]]\ncaption = \"Good网盘\"\n"
               "host = \"Share.Quark.CN:8080\"\n");
  const SourceRegistry registry = SourceRegistry::Load(folder.Path());
  ASSERT_TRUE(registry.Rejected().empty());
  EXPECT_EQ(Utf8(DriveNameFor("https://share.quark.cn/s/1", registry)), "Good网盘");
  EXPECT_EQ(Utf8(DriveNameFor("https://x.share.quark.cn/s/1", registry)), "Good网盘");
  EXPECT_EQ(Utf8(DriveNameFor("https://pan.quark.cn/s/1", registry)), "夸克网盘");
  EXPECT_EQ(DriveNameFor("https://good-pan-placeholder.invalid/s/1", registry), "");
}

}  // namespace
}  // namespace brisca
