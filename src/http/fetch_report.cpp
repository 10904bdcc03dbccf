/*
 * Maps each fetch failure to a fixed text; the views point at string literals, so they never
 * dangle.
 */
#include "http/fetch_report.h"

namespace brisca {

std::string_view FetchFailureName(FetchFailure failure) {
  switch (failure) {
    case FetchFailure::kNone:
      return "none";
    case FetchFailure::kNameNotResolved:
      return "name not resolved";
    case FetchFailure::kConnectionRefused:
      return "connection refused";
    case FetchFailure::kTls:
      return "TLS";
    case FetchFailure::kTimeOut:
      return "time-out";
    case FetchFailure::kTooManyRedirects:
      return "too many redirects";
    case FetchFailure::kTooLarge:
      return "too large";
    // Shares the return below with values outside the enum.
    case FetchFailure::kOther:
      break;
  }
  return "other";
}

}  // namespace brisca
