#pragma once
// Which proxy a request goes through, chosen again for every hop (a redirect may lead to a
// host that goes direct). Empty everywhere means direct, whatever the environment says.
#include <string>
#include <string_view>

namespace brisca {

struct ProxyRoute {
  std::string http;   // "host:port" for http:// addresses; empty = direct
  std::string https;  // "host:port" for https:// addresses (a CONNECT tunnel); empty = direct
  // Hosts reached directly whatever the two above say: a list in the form of `no_proxy`
  // (names or addresses separated by commas or blanks, a name covering its subdomains, a
  // leading "." or "*." ignored, an optional ":port" ignored; "*" alone for every host).
  std::string noProxy;

  // Every request through `hostPort`; direct for an empty one.
  static ProxyRoute Through(std::string hostPort);
  bool Direct() const { return http.empty() && https.empty(); }
  bool operator==(const ProxyRoute&) const = default;
};

// The proxy of the environment: `http_proxy` for http:// addresses (never HTTP_PROXY, as
// with libcurl), `https_proxy` (or HTTPS_PROXY) for https:// ones, `no_proxy` (or NO_PROXY)
// for the hosts that go direct; the lower-case name wins. A value may start with "http://" and end
// with "/"; one of any other form (another scheme, a path, user info) is left out, so that address
// goes direct.
ProxyRoute SystemProxyRoute();

// The "host:port" a request to `host` (by https when `https`) goes through, or empty for a
// direct connection.
std::string ProxyFor(const ProxyRoute& route, bool https, std::string_view host);

// Whether `hostPort` ends with ":digits" after its host (an IPv6 address is bracketed).
bool EndsWithPort(std::string_view hostPort);

// Whether `host` is on the `no_proxy` list `list`.
bool ListedAsDirect(std::string_view list, std::string_view host);

}  // namespace brisca
