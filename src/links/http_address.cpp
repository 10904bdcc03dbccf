#include "links/http_address.h"

#include <algorithm>

#include "text/text_search.h"

namespace brisca {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool StartsDoubleByte(char c) {
  return static_cast<unsigned char>(c) >= 0x80;
}

// Position of the first (or, with `last`, the last) single-byte character of `text` that is
// one of `chars`, stepping over GBK characters whole; npos when there is none.
size_t FindSingleByte(std::string_view text, std::string_view chars, bool last = false) {
  size_t found = std::string_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    if (StartsDoubleByte(text[i])) {
      ++i;
    } else if (chars.find(text[i]) != std::string_view::npos) {
      found = i;
      if (!last) break;
    }
  }
  return found;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && AsciiLower(text.substr(0, prefix.size())) == prefix;
}

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool IsUsableHost(std::string_view host) {
  if (host.empty()) return false;
  for (char c : host) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

std::string_view AddressText(std::string_view cell) {
  std::string_view text = TextPart(cell);
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string AsciiLower(std::string_view text) {
  std::string lowered(text);
  for (size_t i = 0; i < lowered.size(); ++i) {
    char& c = lowered[i];
    if (StartsDoubleByte(c)) {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lowered;
}

std::optional<HttpAddress> ParseHttpAddress(std::string_view address) {
  std::string_view text = AddressText(address);
  HttpAddress parts;
  if (StartsWithIgnoringCase(text, "https://")) {
    parts.https = true;
    text.remove_prefix(8);
  } else if (StartsWithIgnoringCase(text, "http://")) {
    text.remove_prefix(7);
  } else {
    return std::nullopt;
  }
  const size_t authorityEnd = std::min(FindSingleByte(text, "/?#"), text.size());
  std::string_view authority = text.substr(0, authorityEnd);
  parts.rest = std::string(text.substr(authorityEnd));

  const size_t at = FindSingleByte(authority, "@", true);
  if (at != std::string_view::npos) {
    parts.userInfo = std::string(authority.substr(0, at + 1));
    authority.remove_prefix(at + 1);
  }
  // An IPv6 literal has colons of its own: the port can only follow its "]".
  const size_t hostEnd = authority.starts_with('[') ? authority.find(']') : 0;
  if (hostEnd == std::string_view::npos) return std::nullopt;
  const size_t colon = authority.find(':', hostEnd);
  std::string_view host = authority.substr(0, colon);
  if (colon != std::string_view::npos) {
    std::string_view port = authority.substr(colon + 1);
    if (!AllDigits(port)) return std::nullopt;
    parts.port = std::string(port);
  }
  if (!IsUsableHost(host)) return std::nullopt;
  parts.host = AsciiLower(host);
  return parts;
}

std::string HostWithoutPort(std::string_view hostAndPort) {
  std::string_view host = AddressText(hostAndPort);
  const size_t hostEnd = host.starts_with('[') ? host.find(']') : 0;
  if (hostEnd != std::string_view::npos) host = host.substr(0, host.find(':', hostEnd));
  return AsciiLower(host);
}

}  // namespace brisca
