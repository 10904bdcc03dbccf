#pragma once
// The end of a run of ASCII bytes, for the conversions that copy such runs as they are.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace brisca {

// End of the run of bytes below 0x80 that starts at `pos` of the `size` bytes at `data`,
// eight bytes at a time.
inline std::size_t AsciiRunEnd(const unsigned char* data, std::size_t size, std::size_t pos) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  while (pos + 8 <= size) {
    std::uint64_t word;
    std::memcpy(&word, data + pos, 8);
    if (word & kHighBits) break;
    pos += 8;
  }
  while (pos < size && data[pos] < 0x80) ++pos;
  return pos;
}

}  // namespace brisca
