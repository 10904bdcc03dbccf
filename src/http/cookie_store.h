#pragma once
// The process-wide curl share every request uses (locked with one mutex per kind of data):
// the in-memory cookie store (responses of requests in automatic mode store their cookies in
// it and later requests send them; a request without the cookie engine switched on neither
// sends nor keeps them), the name lookups and the TLS sessions.
#include <curl/curl.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace brisca {

// The share handle; created on first use, lives as long as the process.
CURLSH* ProcessCurlShare();

// One cookie handed to the store as the response of `host` set it: `cookieLine` is the
// Set-Cookie line without its name ("name=value; Path=/; ..."). The cookie belongs to that
// host only, whatever Domain the line names. Lines that cannot be a cookie are ignored.
void StoreCookie(std::string_view host, std::string_view cookieLine);

// The store's own line format for that cookie ("host TAB FALSE TAB path TAB secure TAB expiry
// TAB name TAB value"), or empty when the line cannot be stored. `now` is the current time
// in seconds; Max-Age counts from it.
std::string CookieStoreLine(std::string_view host, std::string_view cookieLine, std::int64_t now);

}  // namespace brisca
