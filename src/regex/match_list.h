#pragma once
// The matches of one Execute, kept as byte offsets into the UTF-8 subject so that reading a
// match or a group later costs no matching.
#include <cstddef>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

namespace brisca::regex {

// Offset of both ends of a group that took no part in a match.
inline constexpr std::size_t kUnsetOffset = std::numeric_limits<std::size_t>::max();

// Text of group `group` (0 = the whole match) of one match's `offsets` in `subject`, the text
// they point into; empty for a group that took no part.
std::string_view GroupText(std::string_view subject, std::span<const std::size_t> offsets,
                           std::size_t group);

class MatchList {
 public:
  void Clear(std::size_t groupCount);
  // `offsets` holds begin/end pairs for the whole match and then each group in order.
  void Add(std::span<const std::size_t> offsets);

  std::size_t Count() const { return count_; }
  std::size_t GroupCount() const { return groupCount_; }
  // Begin/end pairs of match `match` (0-based): the whole match, then the groups.
  std::span<const std::size_t> Offsets(std::size_t match) const;
  // 0-based index of the first character of match `match` in `utf8`, the subject the offsets
  // point into. Few callers ask, so the first request counts them for every match in one pass.
  int FirstIndex(std::size_t match, std::string_view utf8) const;

 private:
  std::size_t groupCount_ = 0;
  std::size_t count_ = 0;
  std::vector<std::size_t> offsets_;
  mutable std::vector<int> firstIndex_;
};

// Turns increasing byte offsets of a UTF-8 text into character indices in one forward pass.
// The scripting engine counts UTF-16 units; a GBK text holds BMP characters only, so there
// characters and UTF-16 units are the same count.
class CharacterIndexCounter {
 public:
  explicit CharacterIndexCounter(std::span<const char> utf8) : utf8_(utf8) {}
  // `offset` must not be smaller than at the previous call.
  int IndexAt(std::size_t offset);

 private:
  std::span<const char> utf8_;
  std::size_t offset_ = 0;
  std::size_t index_ = 0;
};

}  // namespace brisca::regex
