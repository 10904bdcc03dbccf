#include "providers/host_table.h"

#include <cstdlib>

namespace brisca {

namespace {
struct HostDefault {
  const char* variable;
  const char* host;
};

// The share-search site and the two torrent index sites have no fixed public name; their
// defaults sit under the reserved .invalid domain until a user points them at a real site.
constexpr std::array<HostDefault, 5> kHosts{{
    {"BRISCA_WEB_SEARCH_HOST", "cn.bing.com"},
    {"BRISCA_SHARE_SEARCH_HOST", "share-search.invalid"},
    {"BRISCA_CLOUD_DISK_HOST", "pan.baidu.com"},
    {"BRISCA_TORRENT_A_HOST", "torrent-index-a.invalid"},
    {"BRISCA_TORRENT_B_HOST", "torrent-index-b.invalid"},
}};

// GXP共享盘 and Good网盘 have no known public host: clearly named placeholders stand in.
constexpr std::array<SiteEntry, 16> kSites{{
    {"单选框1", "百度网盘", "pan.baidu.com", 1, 8, 72, "图片框1"},
    {"单选框16", "CSDN下载", "download.csdn.net", 1, 88, 80, "图片框2"},
    {"单选框6", "千军万马", "www.qjwm.com", 1, 176, 72, "图片框3"},
    {"单选框4", "城通网盘", "www.ctfile.com", 1, 261, 72, "图片框4"},
    {"单选框3", "115网盘", "115.com", 1, 344, 80, "图片框5"},
    {"单选框2", "360云盘", "yunpan.cn", 1, 440, 72, nullptr},
    {"单选框7", "爱问共享", "ishare.iask.sina.com.cn", 1, 528, 80, nullptr},
    {"单选框15", "GXP共享盘", "gxp-share-placeholder.invalid", 1, 616, 80, nullptr},
    {"单选框8", "迅雷快传", "kuai.xunlei.com", 2, 8, 72, nullptr},
    {"单选框9", "飞速网盘", "www.rayfile.com", 2, 88, 72, nullptr},
    {"单选框10", "华为网盘", "dl.dbank.com", 2, 176, 72, nullptr},
    {"单选框11", "千易网盘", "www.1000eb.com", 2, 261, 72, nullptr},
    {"单选框12", "金山快盘", "www.kuaipan.cn", 2, 344, 80, nullptr},
    {"单选框13", "千脑网盘", "www.qiannao.com", 2, 440, 80, nullptr},
    {"单选框5", "Good网盘", "good-pan-placeholder.invalid", 2, 528, 80, nullptr},
    {"单选框14", "盛大网盘", "www.everbox.com", 2, 616, 80, nullptr},
}};

const HostDefault& Entry(SourceHost which) {
  return kHosts[static_cast<size_t>(which)];
}
}  // namespace

std::string_view DefaultHostFor(SourceHost which) {
  return Entry(which).host;
}

const char* HostEnvironmentVariable(SourceHost which) {
  return Entry(which).variable;
}

std::string HostFor(SourceHost which) {
  const char* value = std::getenv(Entry(which).variable);
  if (value != nullptr && *value != '\0') return value;
  return Entry(which).host;
}

const std::array<SiteEntry, 16>& SiteTable() {
  return kSites;
}

}  // namespace brisca
