#include "faults/faulting_fetcher.h"

#include <mutex>

#include "http/web_fetch.h"

namespace brisca::faults {

struct FaultingFetcher::State {
  std::string sitePrefix;   // "http://" + site
  std::string faultPrefix;  // "http://" + fault server
  int faultedOrdinal = -1;
  int faultTimeoutSeconds = 1;
  int timeoutSeconds = 30;

  std::mutex mutex;
  std::vector<std::string> urls;
  bool diverted = false;
};

FaultingFetcher::FaultingFetcher(std::string siteHostPort, std::string faultHostPort,
                                 int faultedOrdinal, int faultTimeoutSeconds, int timeoutSeconds)
    : state_(std::make_shared<State>()) {
  state_->sitePrefix = "http://" + siteHostPort;
  state_->faultPrefix = "http://" + faultHostPort;
  state_->faultedOrdinal = faultedOrdinal;
  state_->faultTimeoutSeconds = faultTimeoutSeconds;
  state_->timeoutSeconds = timeoutSeconds;
}

PageFetcher FaultingFetcher::Fetcher() const {
  return [state = state_](std::string& url, const FetchOptions& options) {
    bool faulted = false;
    {
      std::lock_guard lock(state->mutex);
      faulted = static_cast<int>(state->urls.size()) == state->faultedOrdinal &&
                url.rfind(state->sitePrefix + "/", 0) == 0;
      state->urls.push_back(url);
      if (faulted) state->diverted = true;
    }
    std::string address = url;
    if (faulted) address.replace(0, state->sitePrefix.size(), state->faultPrefix);
    FetchOptions shortened = options;
    shortened.timeoutSeconds = faulted ? state->faultTimeoutSeconds : state->timeoutSeconds;
    return WebFetch(address, shortened);
  };
}

std::vector<std::string> FaultingFetcher::Urls() const {
  std::lock_guard lock(state_->mutex);
  return state_->urls;
}

bool FaultingFetcher::Diverted() const {
  std::lock_guard lock(state_->mutex);
  return state_->diverted;
}

}  // namespace brisca::faults
