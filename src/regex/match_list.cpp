#include "regex/match_list.h"

#include <algorithm>
#include <climits>

namespace brisca::regex {

void MatchList::Clear(std::size_t groupCount) {
  groupCount_ = groupCount;
  offsets_.clear();
  firstIndex_.clear();
}

void MatchList::Add(std::span<const std::size_t> offsets, int firstIndex) {
  offsets_.insert(offsets_.end(), offsets.begin(), offsets.begin() + 2 * (groupCount_ + 1));
  firstIndex_.push_back(firstIndex);
}

std::span<const std::size_t> MatchList::Offsets(std::size_t match) const {
  const std::size_t width = 2 * (groupCount_ + 1);
  return std::span<const std::size_t>(offsets_).subspan(match * width, width);
}

int Utf16IndexCounter::IndexAt(std::size_t offset) {
  offset = std::min(offset, utf8_.size());
  for (; offset_ < offset; ++offset_) {
    const auto byte = static_cast<unsigned char>(utf8_[offset_]);
    // Every lead byte starts a character; a four-byte one lies outside the BMP and takes a
    // surrogate pair. (A GBK text only ever converts to BMP characters.)
    if ((byte & 0xC0) != 0x80) index_ += byte >= 0xF0 ? 2 : 1;
  }
  return static_cast<int>(std::min<long long>(index_, INT_MAX));
}

}  // namespace brisca::regex
