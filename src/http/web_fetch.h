#pragma once
// The one way the program talks to web sites.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "http/fetch_report.h"
#include "http/fetch_request.h"
#include "http/header_field.h"
#include "http/proxy_route.h"

namespace brisca {

// The longest answer body a request keeps unless its caller sets another limit.

struct FetchOptions {
  int method = 0;    // 1 = POST, anything else = GET
  ProxyRoute proxy;  // direct unless it names a proxy
  // Raw header lines, each ending CR LF: for the user-agent override and the "RefererNo"
  // marker of direct callers. Never for text that comes from a page: a search source adds
  // its headers as `headers`.
  std::string extraHeaders;
  std::vector<HeaderField> headers;        // name and value each; joined after extraHeaders
  std::string postData;                    // request body for POST
  std::string cookies;                     // cookie text sent as the Cookie line
  std::optional<int> timeoutSeconds;       // omitted = 60
  std::string* responseHeaders = nullptr;  // raw header block of the final response
  int decodeMode = 0;                      // 1 = UTF-8 -> GBK, 2 = Big5 -> simplified GBK, else raw
  std::string* responseCookies = nullptr;  // "name=value;" pairs set by the response
  std::optional<bool> followRedirects;     // omitted = true
  FetchReport* report = nullptr;           // filled with what the call did, when given
  // Read between the waits (every 50 ms at most): once it is true the request is given up at
  // once, as after a time-out, and the call returns an empty text with the failure "other".
  // It must be a cheap read (an atomic) and thread-safe.
  std::function<bool()> abandonWhen;
  // A longer body (announced or received, chunked or not) ends the request with
  // FetchFailure::kTooLarge and an empty text; no more than this is ever held.
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
};

// Blocking GET/POST of `url`. An address without "http://" or "https://" gets "http://" in
// front, written back into `url`. Returns the body (decoded as asked), an empty text when no
// request could be made or the request was abandoned, or the GBK time-out message after the
// time-out.
std::string WebFetch(std::string& url, const FetchOptions& options = {});

// The body returned on time-out (GBK).
const std::string& FetchTimeoutMessage();

}  // namespace brisca
