#include "links/http_address.h"

#include "text/ascii_case.h"
#include "text/text_search.h"

namespace brisca {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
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
    if (static_cast<unsigned char>(c) >= 0x80) {
      ++i;  // a GBK character: its second byte is no letter
    } else {
      c = AsciiLower(c);
    }
  }
  return lowered;
}

std::optional<Address> ParseHttpAddress(std::string_view cell) {
  std::optional<Address> address = ParseAddress(AddressText(cell));
  if (!address || (address->scheme != "http" && address->scheme != "https")) return std::nullopt;
  return address;
}

std::optional<HostAndPort> ParseHostAndPort(std::string_view text) {
  const std::string_view written = AddressText(text);
  if (written.find_first_of("/?#") != std::string_view::npos) return std::nullopt;
  const std::optional<Address> address = ParseAddress("http://" + std::string(written) + "/");
  if (!address || !address->NamesHostPlainly()) return std::nullopt;
  HostAndPort parts;
  parts.host = address->host;
  if (address->portWritten) parts.port = address->port;
  return parts;
}

std::string HostWithoutPort(std::string_view hostAndPort) {
  const std::optional<HostAndPort> parts = ParseHostAndPort(hostAndPort);
  return parts ? parts->host : AsciiLower(AddressText(hostAndPort));
}

bool IsOnHost(const Address& address, std::string_view hostAndPort) {
  const std::optional<HostAndPort> site = ParseHostAndPort(hostAndPort);
  return site && site->host == address.host &&
         address.port == site->port.value_or(DefaultPort(address.scheme));
}

}  // namespace brisca
