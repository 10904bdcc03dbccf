#include "links/fold_key.h"

#include "links/http_address.h"
#include "text/text_search.h"

namespace brisca {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Value of an RFC 4648 base32 character (either case), or -1.
int Base32Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= '2' && c <= '7') return c - '2' + 26;
  return -1;
}

// 32 base32 characters are 160 bits: the same 20 bytes as 40 hex digits.
std::optional<std::string> Base32ToHex(std::string_view text) {
  std::string hex;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    const int value = Base32Value(c);
    if (value < 0) return std::nullopt;
    buffer = (buffer << 5) | static_cast<unsigned>(value);
    bits += 5;
    while (bits >= 4) {
      bits -= 4;
      hex += kHexDigits[(buffer >> bits) & 0xF];
    }
  }
  return hex;
}

std::optional<std::string> InfoHashHex(std::string_view hash) {
  if (hash.size() == 40) {
    std::string hex;
    for (char c : hash) {
      if (!IsHexDigit(c)) return std::nullopt;
      hex += static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    }
    return hex;
  }
  if (hash.size() == 32) return Base32ToHex(hash);
  return std::nullopt;
}

std::optional<std::string> MagnetKey(std::string_view text) {
  constexpr std::string_view kTopic = "xt=urn:btih:";
  // A parameter starts right after the "?" or after an "&".
  for (int at = FindText(text, kTopic, 1, true); at > 0;
       at = FindText(text, kTopic, at + 1, true)) {
    const char before = at >= 2 ? text[static_cast<size_t>(at) - 2] : '\0';
    if (before != '?' && before != '&') continue;
    std::string_view hash = text.substr(static_cast<size_t>(at) - 1 + kTopic.size());
    hash = hash.substr(0, hash.find_first_of("&#"));
    std::optional<std::string> hex = InfoHashHex(hash);
    if (!hex) return std::nullopt;
    return "magnet:" + *hex;
  }
  return std::nullopt;
}

std::optional<std::string> HttpKey(std::string_view text) {
  std::optional<Address> key = ParseHttpAddress(text);
  if (!key || !key->NamesHostPlainly()) return std::nullopt;
  key->portWritten = key->port != DefaultPort(key->scheme);
  if (key->path == "/") key->path.clear();
  return ComposeAddress(*key);
}

}  // namespace

std::optional<std::string> FoldKey(std::string_view address) {
  const std::string_view text = AddressText(address);
  if (text.size() >= 7 && AsciiLower(text.substr(0, 7)) == "magnet:") return MagnetKey(text);
  return HttpKey(text);
}

}  // namespace brisca
