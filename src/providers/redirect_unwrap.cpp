/*
 * Recovers the address packed into a redirect link's query field. Each test that fails hands the
 * link back unchanged, so callers always get a usable text and no error.
 */
#include "providers/redirect_unwrap.h"

#include <cstdint>

#include "http/address.h"
#include "text/encodings.h"

namespace brisca {

namespace {

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-' || c == '+') return 62;
  if (c == '_' || c == '/') return 63;
  return -1;
}

// ASCII bytes are the same in UTF-8 and GBK, so such a target needs no conversion.
bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> DecodeBase64Url(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // One character left over carries 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int held = 0;
  for (const char c : text) {
    const int sextet = SextetOf(c);
    if (sextet < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(sextet);
    held += 6;
    // At most one byte is ready per character. "YQ" gives 24 and 16, so bits is 1552 with 12 held;
    // shifted right by 4 that is 97, "a", and the 4 spare bits are dropped.
    if (held >= 8) {
      held -= 8;
      out.push_back(static_cast<char>((bits >> held) & 0xFF));
    }
  }
  return out;
}

std::string UnwrapRedirect(std::string_view link, std::string_view field, std::string_view prefix) {
  const std::optional<Address> address = ParseAddress(link);
  if (!address || !address->query) return std::string(link);
  const std::optional<std::string_view> value = QueryField(*address->query, field);
  if (!value || !value->starts_with(prefix)) return std::string(link);
  const std::optional<std::string> target = DecodeBase64Url(value->substr(prefix.size()));
  if (!target) return std::string(link);
  const std::optional<Address> parsed = ParseAddress(*target);
  // Base64 can decode to arbitrary bytes, so only a target that parses with one of these schemes
  // replaces the link.
  if (!parsed || (parsed->scheme != "http" && parsed->scheme != "https")) {
    return std::string(link);
  }
  // The target is UTF-8 as the engine encoded it; the program's texts are GBK.
  return IsAscii(*target) ? *target : Utf8ToAnsi(*target);
}

}  // namespace brisca
