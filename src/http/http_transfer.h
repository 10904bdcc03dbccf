#pragma once
// One HTTP request/response exchange (one hop of a fetch) on libcurl, run in the worker's
// multi handle so that a caller that gives up can stop it at once.
#include <curl/curl.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/url_parts.h"

namespace brisca {

struct HopRequest {
  RequestAddress address;
  bool post = false;
  std::string_view body;                  // sent with a POST
  std::vector<std::string> headerLines;   // CURLOPT_HTTPHEADER entries, in order
  std::optional<std::string> cookieText;  // merged by curl with the store's cookies
  bool useCookieStore = false;            // send and keep cookies of the shared store
  std::string userAgent;
  std::string proxy;  // "host:port" for this hop, or empty
};

struct HopResponse {
  bool received = false;  // a whole response head arrived (the body may have been cut)
  long status = 0;
  std::string body;
  std::string headerBlock;  // status line and header lines, each ending CR LF, empty line
};

// Performs the exchange; stops at once (received = false) when `abandoned` becomes true and
// the multi handle is woken.
HopResponse PerformHop(const HopRequest& request, CURLM* multi, const std::atomic<bool>& abandoned);

}  // namespace brisca
