#pragma once
// What every site emulator can be told: the hit count it writes, and markers to leave out.
// Pages are written in UTF-8 here; the share-search emulator encodes its pages as GBK.
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brisca::testkit {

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

 protected:
  // Both lock mutex_ themselves: call them without holding it.
  std::string CountText() const;
  std::string WithOmissions(std::string page) const;

  mutable std::mutex mutex_;  // guards the settings of this site and of the derived one

 private:
  std::string countText_ = "0";
  // Each marker with what it becomes: empty for a marker left out.
  std::vector<std::pair<std::string, std::string>> omitted_;
};

// Percent escapes of `text` decoded byte for byte; anything else kept. For the emulators'
// own reading of a query, independent of the program's decoder.
std::string DecodeEscapes(std::string_view text);

// The value of `key` in a query "a=1&b=2" (undecoded), empty when absent.
std::string QueryValue(std::string_view query, std::string_view key);

// `count` characters of Chinese filler text (UTF-8, three bytes each), for page padding.
std::string ChineseFiller(std::size_t count);

}  // namespace brisca::testkit
