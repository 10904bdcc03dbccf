/*
 * Both directions forward to the encodings.h converters, so unconvertible input silently becomes
 * "?".
 */
#include "text/gbk.h"

#include "text/encodings.h"

namespace brisca {

std::string Gbk(std::string_view utf8) {
  return Utf8ToAnsi(utf8);
}

std::string Utf8(std::string_view gbk) {
  return AnsiToUtf8(gbk);
}

}  // namespace brisca
