#pragma once
// Host, path and port of a request address, worked out the way the fetch has always done it
// (plain text operations, not a URL parser), plus the few decisions built on them.
#include <string>
#include <string_view>

namespace brisca {

// Every "https://" and then every "http://" removed (exact case, anywhere), cut before the
// first "/" and then before the first ":", in lower case.
std::string UrlHost(std::string_view url);
// From the first "/" at or after the host's position in `url` to the end (query included),
// or "/" when there is none.
std::string UrlPath(std::string_view url);
// The number after the first ":" of the authority that follows "http://" (or of the text up
// to the first "/" when the address does not start with "http://"); 80 without a ":".
// Text that is not a number gives 0.
int UrlPort(std::string_view url);

// "https://" at the start, ignoring case.
bool IsHttpsUrl(std::string_view url);

// The port the request really goes to: for HTTPS the number written in the authority after
// "https://" (443 when none), for plain HTTP UrlPort. 0 stands for the scheme's default port;
// -1 when the number cannot be a port.
int RequestPort(std::string_view url);

// Puts "http://" in front unless `url` starts with exactly "http://" or "https://"
// (case-sensitive). Returns whether it changed `url`.
bool AddMissingScheme(std::string& url);

// A host name we are willing to connect to: letters, digits, '-', '.', '_'; not empty.
bool IsPlainHostName(std::string_view host);

// "invalid" or a name under it: reserved never to resolve (RFC 6761).
bool IsReservedInvalidHost(std::string_view host);

// The request target sent on the request line: line breaks removed, blanks and other
// control bytes written as %XX, so the request line stays one well-formed line.
std::string CleanRequestTarget(std::string_view path);

// Where one request goes, worked out from its address with the functions above.
struct RequestAddress {
  bool valid = false;  // a host we can connect to and a usable port
  bool https = false;
  std::string host;
  int port = 0;
  std::string target;  // the cleaned path, query included
};
RequestAddress AddressOf(std::string_view url);
// "scheme://host:port" + target: the address as libcurl is given it.
std::string AbsoluteAddress(const RequestAddress& address);
// The request target for a plain-HTTP proxy: the address in absolute form, without the
// port when it is 80.
std::string ProxyRequestTarget(const RequestAddress& address);
// Same scheme, host and port.
bool SameOrigin(const RequestAddress& a, const RequestAddress& b);

}  // namespace brisca
