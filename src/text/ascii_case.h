#pragma once
// An ASCII letter in lower case; any other byte as it is. For host names, schemes and units,
// which are ASCII: a caller folding GBK text skips each character's second byte itself.

namespace brisca {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace brisca
