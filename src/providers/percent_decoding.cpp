/*
 * Converts between percent escapes and raw bytes, one byte at a time; only UrlDecode changes the
 * code page, and it does so after decoding.
 */
#include "providers/percent_decoding.h"

#include "text/encodings.h"
#include "text/text_search.h"

namespace brisca {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t p = 0; p < text.size(); ++p) {
    // Both digits must lie inside the text, so a closing "%4" is copied unchanged. "%%41" gives
    // "%A": the first "%" fails the digit test and the second starts afresh.
    if (text[p] == '%' && p + 2 < text.size()) {
      const int high = HexValue(text[p + 1]);
      const int low = HexValue(text[p + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        // Skips the two digits; the loop's own step passes the "%".
        p += 2;
        continue;
      }
    }
    out.push_back(text[p]);
  }
  return out;
}

std::string UrlDecode(std::string_view text) {
  return Utf8ToAnsi(PercentDecode(text));
}

std::string UrlEncodeGbk(std::string_view text) {
  text = TextPart(text);
  std::string out;
  out.reserve(text.size() * 3);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    AppendPercentEscape(out, byte);
  }
  return out;
}

}  // namespace brisca
