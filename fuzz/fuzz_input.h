#pragma once
// Splits one fuzz input into several texts: parts are separated by the byte 0xFF 0x00, which a
// GBK or UTF-8 text never holds, so the corpus can seed each part with real fixture text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brisca::fuzz {

inline std::vector<std::string> SplitInput(const uint8_t* data, size_t size, size_t parts) {
  std::vector<std::string> out(parts);
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (size_t i = 0; i < parts; ++i) {
    size_t cut = (i + 1 < parts) ? rest.find(std::string_view("\xFF\x00", 2)) : rest.npos;
    out[i] = std::string(rest.substr(0, cut));
    if (cut == rest.npos) break;
    rest.remove_prefix(cut + 2);
  }
  return out;
}

inline int SmallInt(std::string_view text) {
  return text.empty() ? 1 : static_cast<int>(static_cast<signed char>(text[0]));
}

}  // namespace brisca::fuzz
