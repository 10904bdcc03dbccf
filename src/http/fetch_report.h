#pragma once
// What one WebFetch did, for traces and diagnostics: filled on request, cheap (no copy of the
// body), and the same whatever the caller does with the body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brisca {

enum class FetchFailure {
  kNone,               // a response arrived (whatever its status)
  kNameNotResolved,    // the host name (or the proxy's) has no address
  kConnectionRefused,  // no connection could be made
  kTls,                // the TLS handshake or the certificate check failed
  kTimeOut,            // the caller's time-out passed (or the connection's own)
  kTooManyRedirects,   // the redirect limit was reached; the last redirect is the result
  kTooLarge,           // the answer was longer than the caller's limit; nothing is kept of it
  kOther,              // anything else: a reset, a malformed answer, an address we refuse
};

// A short stable English name for traces: "none", "name not resolved", "connection
// refused", "TLS", "time-out", "too many redirects", "too large", "other".
std::string_view FetchFailureName(FetchFailure failure);

struct FetchReport {
  // The address of the last request made (after redirects); after the caller's time-out,
  // the address asked for (the worker's progress is not waited for).
  std::string finalUrl;
  std::string method;             // "GET" or "POST" as the last request was sent
  long status = 0;                // of the final response; 0 when none arrived
  std::string contentType;        // its Content-Type value, empty when none
  std::size_t bodyBytes = 0;      // body bytes received (before any decoding)
  std::int64_t milliseconds = 0;  // from the call to its return
  int redirects = 0;              // redirects followed
  FetchFailure failure = FetchFailure::kNone;
};

}  // namespace brisca
