#pragma once
// The one parser of addresses: libcurl's URL API (`curl_url`), the parser that also connects.
// Everything that reads, classifies, fetches or follows an address asks this file, so that what
// the program decides about an address and where a request really goes can never differ.
#include <optional>
#include <string>
#include <string_view>

namespace brisca {

struct Address {
  std::string scheme;                 // lower case ("http", "https", ...)
  bool hasUserInfo = false;           // a user (or user:password) before "@" in the authority
  bool backslashInAuthority = false;  // a "\" before the path: browsers read it as "/"
  std::string host;                   // ASCII letters in lower case; "[...]" for an IPv6 literal
  int port = 0;              // the port a connection goes to (the scheme's default when unwritten)
  bool portWritten = false;  // the authority names a port
  std::string path;          // as written, "/" when empty
  std::optional<std::string> query;     // without its "?"
  std::optional<std::string> fragment;  // without its "#"

  // The authority names its host plainly: no user info before an "@", no "\" in it (browsers
  // read it as "/", libcurl as part of a password). Only such an address is fetched, followed
  // by a redirect, taken for a share link or folded with another.
  bool NamesHostPlainly() const { return !hasUserInfo && !backslashInAuthority; }
};

// An absolute address with an authority (http, https, or any scheme libcurl can parse with
// one); nothing for a relative reference, a magnet link, blanks or control bytes, a bad port
// or port 0, an empty authority ("http:///x", which libcurl would read as host "x"), an IPv6
// zone, or a byte above 0x7F before the path: no host name is written in GBK, and libcurl
// reads the second byte of a GBK character as the ASCII character it equals ("@", ":").
// GBK and other high bytes in the path and query are kept as written.
std::optional<Address> ParseAddress(std::string_view text);

// 80 for http, 443 for https, 0 for any other scheme.
int DefaultPort(std::string_view scheme);

// `reference` resolved against the absolute address `base` (RFC 3986 section 5, as libcurl
// does it for redirects): an absolute reference stands for itself. Nothing when either cannot
// be parsed.
std::optional<std::string> ResolveReference(std::string_view base, std::string_view reference);

// scheme://host[:port]path[?query][#fragment]: the port only when written, no user info.
std::string ComposeAddress(const Address& address);

// The value of `field` in a query "a=1&b=2" (as written, undecoded; the first one when the
// field is there more than once); nothing when absent.
std::optional<std::string_view> QueryField(std::string_view query, std::string_view field);

}  // namespace brisca
