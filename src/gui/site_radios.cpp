#include "gui/site_radios.h"

#include "providers/source_registry.h"
#include "text/gbk.h"

namespace brisca::gui {

namespace {

// The layout; the hosts come from the sites definition, matched by caption.
constexpr std::array<SiteEntry, 16> kLayout{{
    {"单选框1", "百度网盘", "", 1, 8, 72, "图片框1"},
    {"单选框16", "CSDN下载", "", 1, 88, 80, "图片框2"},
    {"单选框6", "千军万马", "", 1, 176, 72, "图片框3"},
    {"单选框4", "城通网盘", "", 1, 261, 72, "图片框4"},
    {"单选框3", "115网盘", "", 1, 344, 80, "图片框5"},
    {"单选框2", "360云盘", "", 1, 440, 72, nullptr},
    {"单选框7", "爱问共享", "", 1, 528, 80, nullptr},
    {"单选框15", "GXP共享盘", "", 1, 608, 82, nullptr},
    {"单选框8", "迅雷快传", "", 2, 8, 72, nullptr},
    {"单选框9", "飞速网盘", "", 2, 88, 72, nullptr},
    {"单选框10", "华为网盘", "", 2, 176, 72, nullptr},
    {"单选框11", "千易网盘", "", 2, 261, 72, nullptr},
    {"单选框12", "金山快盘", "", 2, 344, 80, nullptr},
    {"单选框13", "千脑网盘", "", 2, 440, 80, nullptr},
    {"单选框5", "Good网盘", "", 2, 528, 80, nullptr},
    {"单选框14", "盛大网盘", "", 2, 616, 80, nullptr},
}};

std::array<SiteEntry, 16> EffectiveTable() {
  std::array<SiteEntry, 16> table = kLayout;
  // The registry lives as long as the process and never changes, so its texts can be
  // pointed at.
  for (SiteEntry& entry : table) {
    const std::string caption = Gbk(entry.captionUtf8);
    for (const SiteDefinition& site : Sources().Sites()) {
      if (site.caption == caption) entry.host = site.host.c_str();
    }
  }
  return table;
}

}  // namespace

const std::array<SiteEntry, 16>& SiteTable() {
  static const std::array<SiteEntry, 16> table = EffectiveTable();
  return table;
}

}  // namespace brisca::gui
