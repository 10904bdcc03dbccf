#pragma once
// The fetcher of a fault run. Every request of the source goes through WebFetch (the real
// HTTP path) with a time-out of the test's choosing instead of the sources' 60 seconds; the
// request with a given ordinal (0-based, in the order the source makes them) goes to a fault
// server instead of its site, with the same path and query. Everything else reaches the site.
#include <memory>
#include <string>
#include <vector>

#include "providers/search_run.h"

namespace brisca::faults {

class FaultingFetcher {
 public:
  // `siteHostPort`: the site whose address is swapped for `faultHostPort` at request
  // `faultedOrdinal` (-1: none). `faultTimeoutSeconds` for that request, `timeoutSeconds`
  // for the others.
  FaultingFetcher(std::string siteHostPort, std::string faultHostPort, int faultedOrdinal,
                  int faultTimeoutSeconds, int timeoutSeconds);

  // Shares the state of this object; valid while the object lives.
  PageFetcher Fetcher() const;

  // The addresses the source asked for, in order (before any swap).
  std::vector<std::string> Urls() const;
  // Whether the faulted request was made and sent to the fault server.
  bool Diverted() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace brisca::faults
