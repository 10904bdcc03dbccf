/*
 * Keeps the matches back to back in one flat offset array and turns offsets into text or character
 * indices on request. Clear sets the group count, and so the width of a match, before Add appends
 * any. Both empty the index cache, which FirstIndex refills.
 */
#include "regex/match_list.h"

#include <algorithm>
#include <climits>

namespace brisca::regex {

std::string_view GroupText(std::string_view subject, std::span<const std::size_t> offsets,
                           std::size_t group) {
  const std::size_t begin = offsets[2 * group];
  // Tested first, since substr throws for a begin past the end.
  if (begin == kUnsetOffset) return {};
  return subject.substr(begin, offsets[2 * group + 1] - begin);
}

void MatchList::Clear(std::size_t groupCount) {
  groupCount_ = groupCount;
  count_ = 0;
  offsets_.clear();
  firstIndex_.clear();
}

void MatchList::Add(std::span<const std::size_t> offsets) {
  offsets_.insert(offsets_.end(), offsets.begin(), offsets.begin() + 2 * (groupCount_ + 1));
  ++count_;
  firstIndex_.clear();
}

int MatchList::FirstIndex(std::size_t match, std::string_view utf8) const {
  // The cache does not record its subject, so `utf8` must stay the same until the next Clear or
  // Add.
  if (firstIndex_.size() != count_) {
    firstIndex_.clear();
    firstIndex_.reserve(count_);
    CharacterIndexCounter counter(utf8);
    for (std::size_t i = 0; i < count_; ++i) firstIndex_.push_back(counter.IndexAt(Offsets(i)[0]));
  }
  return firstIndex_[match];
}

std::span<const std::size_t> MatchList::Offsets(std::size_t match) const {
  // With 2 groups the width is 6, so match 1 takes slots 6 to 11.
  const std::size_t width = 2 * (groupCount_ + 1);
  return std::span<const std::size_t>(offsets_).subspan(match * width, width);
}

int CharacterIndexCounter::IndexAt(std::size_t offset) {
  offset = std::min(offset, utf8_.size());
  // Locals, so that the compiler need not reload the members after every byte it reads.
  const char* data = utf8_.data();
  std::size_t index = index_;
  for (std::size_t at = offset_; at < offset; ++at) {
    // Every byte but a continuation byte starts a character.
    index += (static_cast<unsigned char>(data[at]) & 0xC0) != 0x80;
  }
  offset_ = offset;
  index_ = index;
  return static_cast<int>(std::min<std::size_t>(index, INT_MAX));
}

}  // namespace brisca::regex
