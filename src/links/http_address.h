#pragma once
// The parts of an http(s) address that tell two addresses apart, read from GBK text without
// interpreting more than that: the path, query and fragment stay exactly as written.
#include <optional>
#include <string>
#include <string_view>

namespace brisca {

struct HttpAddress {
  bool https = false;
  std::string userInfo;  // "user:pass@" as written, or empty
  std::string host;      // ASCII letters in lower case; "[...]" kept for IPv6
  std::string port;      // the digits as written; empty when the address has none
  std::string rest;      // from the first "/", "?" or "#" after the host to the end
};

// Leading and trailing blanks are ignored and the text ends at a zero byte. Nothing unless
// the text starts with "http://" or "https://" (any case), has a host without blanks or
// control bytes, and a port, when one is written, of digits only. GBK characters are
// stepped over whole, so a second byte is never taken for "@", ":" or "/".
std::optional<HttpAddress> ParseHttpAddress(std::string_view address);

// The host written as `host[:port]` (a sites table entry, a BRISCA_*_HOST value) in lower
// case, without its port.
std::string HostWithoutPort(std::string_view hostAndPort);

// An address cell's text: up to its first zero byte, without leading and trailing blanks.
std::string_view AddressText(std::string_view cell);

// ASCII A-Z lowered, GBK characters (both bytes) left alone.
std::string AsciiLower(std::string_view text);

}  // namespace brisca
