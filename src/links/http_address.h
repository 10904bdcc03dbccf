#pragma once
// Rows' addresses as the one parser (http/address.h) reads them: which http(s) address a cell
// holds, and whether it is on a host written as host[:port] (a sites-table entry, a
// BRISCA_*_HOST value). Classification, folding and the link checks' redirects all ask here,
// and the request itself is read by the same parser (http/url_parts.h), so what the program
// decides about an address and where a check really goes cannot differ.
#include <optional>
#include <string>
#include <string_view>

#include "http/address.h"

namespace brisca {

// The cell's address (AddressText) read by ParseAddress; nothing unless it is http or https.
std::optional<Address> ParseHttpAddress(std::string_view cell);

struct HostAndPort {
  std::string host;         // as ParseAddress reads it: lower case, IPv4 numbers normalised
  std::optional<int> port;  // when one is written
};
// `text` (blanks around it ignored) read as the authority of an http address; nothing when
// it is more than host[:port] (user info, a path, a bad port).
std::optional<HostAndPort> ParseHostAndPort(std::string_view text);

// The host of a host[:port] text without its port; the text in lower case when it is no
// host[:port].
std::string HostWithoutPort(std::string_view hostAndPort);

// Whether `address` is on `hostAndPort`: the same host, and the port written there or, when
// none is, the default port of the address's own scheme (so http on 80 and https on 443 are
// both on "pan.baidu.com", and "pan.baidu.com:8080" is not).
bool IsOnHost(const Address& address, std::string_view hostAndPort);

// An address cell's text: up to its first zero byte, without leading and trailing blanks.
std::string_view AddressText(std::string_view cell);

// ASCII A-Z lowered, GBK characters (both bytes) left alone.
std::string AsciiLower(std::string_view text);

}  // namespace brisca
