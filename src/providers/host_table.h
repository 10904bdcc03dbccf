#pragma once
// Every host the program talks to, one constant each, and the table of cloud-drive sites
// behind the radio boxes. Each source host can be pointed elsewhere with an environment
// variable holding "host[:port]", read each time an address is built.
#include <array>
#include <string>
#include <string_view>

namespace brisca {

enum class SourceHost {
  WebSearch,    // BRISCA_WEB_SEARCH_HOST, default cn.bing.com
  ShareSearch,  // BRISCA_SHARE_SEARCH_HOST
  CloudDisk,    // BRISCA_CLOUD_DISK_HOST, default pan.baidu.com
  TorrentA,     // BRISCA_TORRENT_A_HOST
  TorrentB,     // BRISCA_TORRENT_B_HOST
};

// The host (and port, when overridden with one) to use for `which`, as GBK/ASCII text.
std::string HostFor(SourceHost which);
std::string_view DefaultHostFor(SourceHost which);
const char* HostEnvironmentVariable(SourceHost which);

// One radio box of the site row: its form name, caption (UTF-8), host and place.
struct SiteEntry {
  const char* radioName;    // "单选框1" ...
  const char* captionUtf8;  // "百度网盘" ...
  const char* host;         // bare host: no scheme, port or path
  int row;                  // 1 or 2 (tops 53 and 77)
  int left;
  int width;
  const char* badgeName;  // "图片框1" ... for the five red captions, nullptr otherwise
};

// In the order of the layout: first row left to right, then the second row.
const std::array<SiteEntry, 16>& SiteTable();

}  // namespace brisca
