#pragma once
// The window's table of cloud-drive sites behind the radio boxes: their place in the window (fixed
// here) and their hosts (data: the sites definition, which a user file may correct).
#include <array>

namespace brisca::gui {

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

// In the order of the layout: first row left to right, then the second row. The hosts are
// those of the process-wide registry (source_registry.h).
const std::array<SiteEntry, 16>& SiteTable();

}  // namespace brisca::gui
