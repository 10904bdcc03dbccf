#include "providers/run_context.h"

#include <algorithm>
#include <chrono>

#include "http/url_parts.h"

namespace brisca {

PageFetcher NetworkFetcher() {
  return [](std::string& url, const FetchOptions& options) { return WebFetch(url, options); };
}

RunContext::RunContext(PageFetcher transport, const RunOptions& options, int sourceCap)
    : transport_(std::move(transport)),
      parallel_(std::clamp(std::min(options.parallel, sourceCap), HostLimiter::kMinLimit,
                           HostLimiter::kMaxLimit)),
      ownTrace_(options.trace == nullptr ? std::make_unique<RunTrace>() : nullptr),
      trace_(options.trace != nullptr ? options.trace : ownTrace_.get()),
      limiter_(parallel_) {}

std::string RunContext::Fetch(std::string& url, const FetchOptions& options,
                              std::string_view purpose) {
  // The slot is not given up for a stop: a request asked for is made, as it always was.
  HostLimiter::Slot slot = limiter_.Acquire(UrlHost(url));
  const auto start = std::chrono::steady_clock::now();
  std::string body = transport_(url, options);
  const auto elapsed = std::chrono::steady_clock::now() - start;

  TracedRequest request;
  request.address = url;
  request.method = options.method == 1 ? "POST" : "GET";
  request.bytes = body.size();
  request.milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  request.purpose = std::string(purpose);
  trace_->Request(request);
  return body;
}

std::string RunContext::FetchUtf8(std::string url, std::string_view purpose) {
  FetchOptions options;
  options.decodeMode = 1;
  return Fetch(url, options, purpose);
}

}  // namespace brisca
