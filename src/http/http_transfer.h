#pragma once
// One HTTP request/response exchange (one hop of a fetch) on libcurl, run in a multi handle
// of the connection pool so that a caller that gives up can stop it at once.
#include <curl/curl.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/fetch_report.h"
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
  std::string proxy;             // "host:port" for this hop, or empty
  std::string authorityFile;     // certificates to check against; empty = the system's
  std::size_t maxBodyBytes = 0;  // a longer body ends the hop with FetchFailure::kTooLarge
};

struct HopResponse {
  bool received = false;  // a whole response head arrived (the body may have been cut)
  long status = 0;
  std::string body;
  std::string headerBlock;  // status line and header lines, each ending CR LF, empty line
  std::string contentType;
  FetchFailure failure = FetchFailure::kNone;  // why nothing (or only part) arrived
};

// Told the multi handle a hop runs in before it starts (and nullptr once it is over), so
// that a caller that gives up can wake it.
using PublishTransfer = std::function<void(CURLM*)>;

// Performs the exchange on a pooled connection for its address (or a new one); stops at once
// (received = false) when `abandoned` becomes true and the published handle is woken. Only a
// connection whose exchange ended cleanly goes back to the pool; any other is closed.
HopResponse PerformHop(const HopRequest& request, const std::atomic<bool>& abandoned,
                       const PublishTransfer& publish);

// The failure kind of a libcurl result.
FetchFailure FailureOf(CURLcode result);

}  // namespace brisca
