#pragma once
// What every site emulator can be told: the hit count it writes, and markers to leave out.
// Pages are written in UTF-8 here; the share-search emulator encodes its pages as GBK.
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/loopback_site.h"

namespace brisca::testkit {

// What a site may answer in place of its pages.
enum class SiteFault {
  None,
  NoResultsPage,  // the site's own page for a search without hits (no count, no entries)
  CaptchaPage,    // a challenge page ("Just a moment...", "请输入验证码"), status 200
  Status,         // a short error page with the status set by ServeStatus
};

class EmulatedSite {
 public:
  // The count exactly as the page writes it: "25", "1,234", "约 25" ... (UTF-8). "0" at first.
  void SetCountText(std::string countText);
  // From now on every occurrence of `marker` (UTF-8) is deleted from every page this site
  // serves, e.g. OmitMarker("仅中文") or OmitMarker("SHARE_UK = \"").
  void OmitMarker(std::string marker);
  // From now on every occurrence of `marker` (UTF-8) is written as `replacement`: the site
  // reworded a marker, e.g. ReplaceMarker("精确搜索", "精确查找").
  void ReplaceMarker(std::string marker, std::string replacement);
  void ClearOmissions();

  // From now on every request of the site's search pages is answered by `fault`;
  // SiteFault::None goes back to the pages. ServeStatus(403) is ServeFault(Status) with 403.
  void ServeFault(SiteFault fault);
  void ServeStatus(int status);

  // The challenge page every emulator serves (UTF-8); it carries the texts of the built-in
  // definitions' `blocked` lists.
  static std::string CaptchaHtml();

 protected:
  // The answer in place of the page when a fault is set, built from the site's own text for
  // a search without hits (UTF-8); nullopt when the site answers normally.
  std::optional<SiteReply> FaultReply(std::string_view noResultsHtml) const;

  // Both lock mutex_ themselves: call them without holding it.
  std::string CountText() const;
  std::string WithOmissions(std::string page) const;

  mutable std::mutex mutex_;  // guards the settings of this site and of the derived one

 private:
  std::string countText_ = "0";
  // Each marker with what it becomes: empty for a marker left out.
  std::vector<std::pair<std::string, std::string>> omitted_;
  SiteFault fault_ = SiteFault::None;
  int faultStatus_ = 500;
};

// Percent escapes of `text` decoded byte for byte; anything else kept. For the emulators'
// own reading of a query, independent of the program's decoder.
std::string DecodeEscapes(std::string_view text);

// The value of `key` in a query "a=1&b=2" (undecoded), empty when absent.
std::string QueryValue(std::string_view query, std::string_view key);

// `count` characters of Chinese filler text (UTF-8, three bytes each), for page padding.
std::string ChineseFiller(std::size_t count);

}  // namespace brisca::testkit
