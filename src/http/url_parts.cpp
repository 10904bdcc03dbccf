#include "http/url_parts.h"

#include <optional>

#include "http/address.h"
#include "text/encodings.h"
#include "text/text_search.h"

namespace brisca {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         FindText(text.substr(0, prefix.size()), prefix, 1, true) == 1;
}

bool IsIpv6Literal(std::string_view host) {
  if (host.size() < 3 || host.front() != '[' || host.back() != ']') return false;
  for (char c : host.substr(1, host.size() - 2)) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool AddMissingScheme(std::string& url) {
  if (StartsWithIgnoringCase(url, "http://") || StartsWithIgnoringCase(url, "https://")) {
    return false;
  }
  url.insert(0, "http://");
  return true;
}

bool IsReservedInvalidHost(std::string_view host) {
  while (!host.empty() && host.back() == '.') host.remove_suffix(1);
  constexpr std::string_view kName = "invalid";
  if (host.size() < kName.size()) return false;
  const std::string_view last = host.substr(host.size() - kName.size());
  if (FindText(last, kName, 1, true) != 1) return false;
  return host.size() == kName.size() || host[host.size() - kName.size() - 1] == '.';
}

bool IsPlainHostName(std::string_view host) {
  if (IsIpv6Literal(host)) return true;
  if (host.empty()) return false;
  for (char c : host) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string CleanRequestTarget(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (byte == '\r' || byte == '\n') continue;
    if (byte <= 0x20 || byte == 0x7F) {
      AppendPercentEscape(out, byte);
    } else {
      out += c;
    }
  }
  return out;
}

RequestAddress AddressOf(std::string_view url) {
  RequestAddress request;
  const std::optional<Address> address = ParseAddress(CleanRequestTarget(url));
  if (!address || (address->scheme != "http" && address->scheme != "https")) return request;
  request.https = address->scheme == "https";
  request.host = address->host;
  request.port = address->port;
  request.target = address->path;
  if (address->query) request.target += "?" + *address->query;
  // An address whose authority names a user, or holds a "\" that browsers read as "/",
  // names its host ambiguously: no request goes to either reading.
  request.valid = address->NamesHostPlainly() && IsPlainHostName(address->host);
  return request;
}

std::string AbsoluteAddress(const RequestAddress& address) {
  return (address.https ? "https://" : "http://") + address.host + ":" +
         std::to_string(address.port) + address.target;
}

std::string ProxyRequestTarget(const RequestAddress& address) {
  std::string target = "http://" + address.host;
  if (address.port != 80) target += ":" + std::to_string(address.port);
  return target + address.target;
}

bool SameOrigin(const RequestAddress& a, const RequestAddress& b) {
  return a.https == b.https && a.host == b.host && a.port == b.port;
}

}  // namespace brisca
