// PercentDecode, UrlDecode and UrlEncodeGbk on arbitrary bytes; decoding what was encoded
// gives the text back.
#include <cstdlib>

#include "providers/percent_decoding.h"
#include "text/encodings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string decoded = brisca::PercentDecode(text);
  if (decoded.size() > text.size()) std::abort();
  (void)brisca::UrlDecode(text);
  // The keyword encoders take a text, which ends at its first zero byte.
  std::string_view upToZero = text.substr(0, text.find('\0'));
  if (brisca::PercentDecode(brisca::UrlEncodeGbk(text)) != upToZero) std::abort();
  std::string utf8 = brisca::AnsiToUtf8(upToZero);
  if (brisca::PercentDecode(brisca::UrlEncode(upToZero)) != utf8) std::abort();
  return 0;
}
