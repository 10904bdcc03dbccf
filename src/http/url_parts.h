#pragma once
// Where a request goes, read from its address by the one parser (address.h), plus the few
// decisions built on it: the request line's target, the proxy's target, whether two hops are
// the same origin.
#include <string>
#include <string_view>

namespace brisca {

// Puts "http://" in front unless `url` starts with "http://" or "https://" (in any case).
// Returns whether it changed `url`.
bool AddMissingScheme(std::string& url);

// A host we are willing to connect to: a name of letters, digits, '-', '.', '_' (not empty),
// or a bracketed IPv6 literal.
bool IsPlainHostName(std::string_view host);

// "invalid" or a name under it: reserved never to resolve (RFC 6761).
bool IsReservedInvalidHost(std::string_view host);

// Line breaks removed, blanks and other control bytes written as %XX: a request target (or a
// whole address) that stays one well-formed line.
std::string CleanRequestTarget(std::string_view path);

// Where one request goes.
struct RequestAddress {
  bool valid = false;  // http(s), no user info, no "\" in the authority, a host we connect to
  bool https = false;
  std::string host;    // in lower case, as the connection reads it (ParseAddress)
  int port = 0;        // the scheme's default when none is written
  std::string target;  // path and query (never the fragment), cleaned
};
// `url` cleaned with CleanRequestTarget, then read by ParseAddress: the address a page gives
// with a blank or a line break in it is still fetched, and the host and port are always the
// ones libcurl connects to.
RequestAddress AddressOf(std::string_view url);
// "scheme://host:port" + target: the address as libcurl is given it.
std::string AbsoluteAddress(const RequestAddress& address);
// The request target for a plain-HTTP proxy: the address in absolute form, without the
// port when it is 80.
std::string ProxyRequestTarget(const RequestAddress& address);
// Same scheme, host and port.
bool SameOrigin(const RequestAddress& a, const RequestAddress& b);

}  // namespace brisca
