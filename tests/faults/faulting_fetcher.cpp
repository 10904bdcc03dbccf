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
  return [state = state_](const FetchRequest& request, const FetchControl& control) {
    const std::string url = AddressAsAsked(request.url);
    bool faulted = false;
    {
      std::lock_guard lock(state->mutex);
      faulted = static_cast<int>(state->urls.size()) == state->faultedOrdinal &&
                url.rfind(state->sitePrefix + "/", 0) == 0;
      state->urls.push_back(url);
      if (faulted) state->diverted = true;
    }
    FetchRequest diverted = request;
    diverted.url = url;
    if (faulted) diverted.url.replace(0, state->sitePrefix.size(), state->faultPrefix);
    FetchControl shorter = control;
    shorter.timeoutSeconds = faulted ? state->faultTimeoutSeconds : state->timeoutSeconds;
    return Fetch(diverted, shorter);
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
