#include "providers/count_number.h"

#include <algorithm>
#include <limits>

namespace brisca {

namespace {

constexpr std::int64_t kLargest = std::numeric_limits<int>::max();

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The length of the group separator at `at` ("," "." "'" " ", GBK "’" or "，"); 0 for none.
// "?" is the conversion's stand-in for a character GBK cannot hold: a French page's no-break
// and narrow no-break spaces between the groups arrive as that.
std::size_t SeparatorAt(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (c == ',' || c == '.' || c == '\'' || c == ' ' || c == '?') return 1;
  const std::string_view two = text.substr(at, 2);
  if (two == "\xA1\xAF" || two == "\xA3\xAC") return 2;
  return 0;
}

// Whether exactly three digits stand at `at`, with no fourth after them.
bool GroupAt(std::string_view text, std::size_t at) {
  if (at + 3 > text.size()) return false;
  if (!IsDigit(text[at]) || !IsDigit(text[at + 1]) || !IsDigit(text[at + 2])) return false;
  return at + 3 == text.size() || !IsDigit(text[at + 3]);
}

void AddDigit(std::int64_t& value, char c) {
  value = std::min(kLargest, value * 10 + (c - '0'));
}

}  // namespace

std::int64_t CountNumber(std::string_view text) {
  std::int64_t largest = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (!IsDigit(text[at])) {
      at += byte >= 0x81 && at + 1 < text.size() ? 2 : 1;  // a GBK character is one unit
      continue;
    }
    std::int64_t value = 0;
    while (at < text.size() && IsDigit(text[at])) AddDigit(value, text[at++]);
    while (at < text.size()) {
      const std::size_t separator = SeparatorAt(text, at);
      if (separator == 0 || !GroupAt(text, at + separator)) break;
      at += separator;
      for (int k = 0; k < 3; ++k) AddDigit(value, text[at++]);
    }
    largest = std::max(largest, value);
  }
  return largest;
}

}  // namespace brisca
