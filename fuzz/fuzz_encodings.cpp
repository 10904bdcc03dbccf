// Every code-page conversion and UrlEncode on arbitrary bytes: never stop, always whole output.
#include <cstdlib>

#include "fuzz_input.h"
#include "text/encodings.h"
#include "text/gbk_table.h"

namespace {
bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}
bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string utf8 = brisca::AnsiToUtf8(text);
  if (!ValidUtf8(utf8)) std::abort();
  std::string gbk = brisca::Utf8ToAnsi(text);
  // GBK text that came out of a conversion survives the trip through UTF-8 unchanged.
  if (brisca::Utf8ToAnsi(brisca::AnsiToUtf8(gbk)) != gbk) std::abort();
  // A text that may be read in place of its GBK form comes back whole from it, and says its
  // size.
  if (std::size_t gbkBytes = 0; brisca::Utf8ReadsAsGbk(text, gbkBytes)) {
    if (gbkBytes != gbk.size() || brisca::AnsiToUtf8(gbk) != text) std::abort();
  }
  (void)brisca::Big5ToGbk(text);
  (void)brisca::ToSimplifiedChinese(gbk);
  for (int cp : {brisca::kCodePageAnsi, brisca::kCodePageGbk, brisca::kCodePageBig5,
                 brisca::kCodePageUtf8}) {
    std::string units = brisca::TextToUtf16(text, cp);
    if (units.size() < 2 || units.size() % 2 != 0) std::abort();
    (void)brisca::Utf16ToText(units, cp);
    (void)brisca::Utf16ToText(text, cp);
  }
  std::string encoded = brisca::UrlEncode(text);
  if (encoded.size() != 3 * utf8.size()) std::abort();
  for (size_t i = 0; i < encoded.size(); i += 3)
    if (encoded[i] != '%' || !IsHex(encoded[i + 1]) || !IsHex(encoded[i + 2])) std::abort();
  (void)brisca::UrlEncode(text, true);
  return 0;
}
