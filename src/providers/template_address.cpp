#include "providers/template_address.h"

#include "http/address.h"
#include "http/url_parts.h"
#include "text/text_search.h"

namespace brisca {

namespace {

// The part of an address template that fixes where the address goes: "http://" or
// "https://" and the authority after it, up to its first "/", "?" or "#" or a placeholder
// that is not a host's, with the hosts filled in. Empty when the template is no http(s)
// address (a magnet link's, a link taken as it stands).
std::string FixedOrigin(std::string_view text, const TemplateValues& hosts) {
  const bool https = FindText(text, "https://", 1, true) == 1;
  if (!https && FindText(text, "http://", 1, true) != 1) return {};
  std::string fixed = https ? "https://" : "http://";
  for (std::size_t at = fixed.size(); at < text.size();) {
    const char c = text[at];
    if (c == '/' || c == '?' || c == '#') break;
    if (c == '{') {
      const std::size_t close = text.find('}', at);
      const auto host = close == std::string_view::npos
                            ? hosts.end()
                            : hosts.find(text.substr(at + 1, close - at - 1));
      if (host == hosts.end()) break;
      fixed += host->second;
      at = close + 1;
      continue;
    }
    fixed += c;
    ++at;
  }
  return fixed;
}

// Whether `link` starts with a scheme (RFC 3986: a letter, then letters, digits, "+", "-" or
// "." up to a ":"), as "https:" and "magnet:" do.
bool HasScheme(std::string_view link) {
  const std::size_t colon = link.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = link[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.');
    if (!letter && !other) return false;
  }
  return true;
}

std::string Origin(const RequestAddress& address) {
  return (address.https ? "https://" : "http://") + address.host + ":" +
         std::to_string(address.port);
}

}  // namespace

std::optional<std::string> LeavesTemplate(std::string_view text, const std::string& address,
                                          const TemplateValues& hosts) {
  const std::string fixed = FixedOrigin(text, hosts);
  if (fixed.empty()) return std::nullopt;
  const RequestAddress made = AddressOf(address);
  if (!made.valid) return "\"" + address + "\" is no address a request can go to";
  const bool https = fixed.starts_with("https:");
  const bool hostFixed = !fixed.ends_with("://");
  const RequestAddress own = AddressOf(fixed + "/");
  if (made.https != https || (hostFixed && (!own.valid || !SameOrigin(made, own)))) {
    const std::string expected = hostFixed ? (own.valid ? Origin(own) : fixed) : fixed;
    return "\"" + address + "\" goes to " + Origin(made) + ", not to the template's " + expected;
  }
  return std::nullopt;
}

std::string LinkAsItStands(const std::string& link, std::string_view page) {
  if (link.empty() || HasScheme(link) || page.empty()) return link;
  return ResolveReference(page, link).value_or(link);
}

}  // namespace brisca
