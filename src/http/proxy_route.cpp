#include "http/proxy_route.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "http/url_parts.h"
#include "text/ascii_case.h"

namespace brisca {

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

// The first of `names` that is set and not empty.
std::string VariableOf(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

// "host:port" of a proxy variable's value, or empty when it is none we can use.
std::string ProxyHostPort(std::string_view text) {
  constexpr std::string_view kScheme = "http://";
  if (text.size() >= kScheme.size() && EqualIgnoringCase(text.substr(0, kScheme.size()), kScheme))
    text.remove_prefix(kScheme.size());
  if (text.ends_with('/')) text.remove_suffix(1);
  if (text.empty() || text.find_first_of("/@?#\\ ") != std::string_view::npos) return {};
  if (!AddressOf("http://" + std::string(text) + "/").valid) return {};
  // Without a port, libcurl's own default for a proxy.
  return EndsWithPort(text) ? std::string(text) : std::string(text) + ":1080";
}

// The host part of a no_proxy entry: without "[...]" around an IPv6 address, a port, or a
// leading "*." or ".".
std::string_view EntryHost(std::string_view entry) {
  if (entry.starts_with('[')) {
    const size_t close = entry.find(']');
    return close == std::string_view::npos ? entry.substr(1) : entry.substr(1, close - 1);
  }
  if (std::count(entry.begin(), entry.end(), ':') == 1) entry = entry.substr(0, entry.find(':'));
  if (entry.starts_with("*.")) entry.remove_prefix(2);
  if (entry.starts_with('.')) entry.remove_prefix(1);
  return entry;
}

}  // namespace

bool EndsWithPort(std::string_view hostPort) {
  const size_t colon = hostPort.rfind(':');
  if (colon == std::string_view::npos || hostPort.find(']', colon) != std::string_view::npos)
    return false;
  const std::string_view port = hostPort.substr(colon + 1);
  return !port.empty() &&
         std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ProxyRoute ProxyRoute::Through(std::string hostPort) {
  ProxyRoute route;
  route.http = hostPort;
  route.https = std::move(hostPort);
  return route;
}

ProxyRoute SystemProxyRoute() {
  ProxyRoute route;
  // Never HTTP_PROXY: where a web server runs programs, a request's "Proxy:" header arrives
  // under that name (libcurl ignores it for the same reason).
  route.http = ProxyHostPort(VariableOf({"http_proxy"}));
  route.https = ProxyHostPort(VariableOf({"https_proxy", "HTTPS_PROXY"}));
  route.noProxy = VariableOf({"no_proxy", "NO_PROXY"});
  return route;
}

bool ListedAsDirect(std::string_view list, std::string_view host) {
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  while (!list.empty()) {
    const size_t end = list.find_first_of(", \t");
    const std::string_view entry = list.substr(0, end);
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    if (entry.empty()) continue;
    if (entry == "*") return true;
    const std::string_view name = EntryHost(entry);
    if (name.empty()) continue;
    if (EqualIgnoringCase(host, name)) return true;
    if (host.size() > name.size() && host[host.size() - name.size() - 1] == '.' &&
        EqualIgnoringCase(host.substr(host.size() - name.size()), name))
      return true;
  }
  return false;
}

std::string ProxyFor(const ProxyRoute& route, bool https, std::string_view host) {
  const std::string& proxy = https ? route.https : route.http;
  if (proxy.empty() || ListedAsDirect(route.noProxy, host)) return {};
  return proxy;
}

}  // namespace brisca
