#include "providers/run_context.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "http/fetch_report.h"
#include "http/url_parts.h"
#include "text/encodings.h"

namespace brisca {

namespace {

thread_local int refusedOnThisThread = 0;

// The site a request goes to, as the limiter counts them: the host, and the port when the
// address names one (two servers of one machine are two sites).
std::string SiteOf(std::string_view url) {
  std::string withScheme(url);
  AddMissingScheme(withScheme);  // as the fetch will
  const RequestAddress address = AddressOf(withScheme);
  if (!address.valid) return std::string();  // no request is made
  const bool defaultPort = address.port == (address.https ? 443 : 80);
  return defaultPort ? address.host : address.host + ":" + std::to_string(address.port);
}

}  // namespace

PageFetcher NetworkFetcher() {
  return [](const FetchRequest& request, const FetchControl& control) {
    return brisca::Fetch(request, control);
  };
}

bool AnsweredPage(const TracedRequest& answer) {
  // An answer of another kind (a binary download where a page was asked for) is no page.
  const std::string_view type = answer.contentType;
  const bool pageType =
      type.empty() || type.starts_with("text/") || type.find("html") != std::string::npos ||
      type.find("xml") != std::string::npos || type.find("json") != std::string::npos;
  return answer.failure == FetchFailure::kNone && pageType &&
         (answer.status == 0 || (answer.status >= 200 && answer.status <= 299));
}

RunContext::RunContext(PageFetcher transport, const RunOptions& options, int sourceCap)
    : transport_(std::move(transport)),
      parallel_(std::clamp(std::min(options.parallel, sourceCap), HostLimiter::kMinLimit,
                           HostLimiter::kMaxLimit)),
      proxy_(options.proxy),
      onResponse_(options.onResponse),
      ownTrace_(options.trace == nullptr ? std::make_unique<RunTrace>() : nullptr),
      trace_(options.trace != nullptr ? options.trace : ownTrace_.get()),
      limiter_(parallel_) {}

FetchResult RunContext::Fetch(const FetchRequest& asked, std::string_view purpose,
                              TracedRequest* answer) {
  return Finish(Receive(asked, purpose), answer);
}

ReceivedAnswer RunContext::Receive(const FetchRequest& asked, std::string_view purpose,
                                   const StopPredicate& abandonWhen) {
  ReceivedAnswer received;
  received.url = asked.url;
  received.method = asked.method;
  received.purpose = std::string(purpose);
  // Without a stop predicate the slot is not given up for a stop: a request asked for is
  // made, as it always was.
  HostLimiter::Slot slot = limiter_.Acquire(SiteOf(asked.url), stop_);
  if (!slot) {
    ++refusedOnThisThread;
    trace_->Note("not made after Stop: " + asked.url);
    received.refused = true;
    received.result.report.failure = FetchFailure::kOther;
    return received;
  }
  received.number = ++sent_;
  const auto start = std::chrono::steady_clock::now();
  FetchControl control;
  control.abandonWhen = abandonWhen;
  control.leaveUndecoded = true;  // Finish decodes
  if (proxy_.Direct() || !asked.proxy.Direct()) {
    received.result = transport_(asked, control);
  } else {
    FetchRequest proxied = asked;
    proxied.proxy = proxy_;
    received.result = transport_(proxied, control);
  }
  received.milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count();
  // Every answer of the run passes here, so a site asking to slow down is heard however the
  // request was made; the halving lasts for the rest of the run.
  received.halving = slot.ReportStatus(static_cast<int>(received.result.report.status));
  return received;
}

FetchResult RunContext::Finish(ReceivedAnswer received, TracedRequest* answer) {
  FetchResult& result = received.result;
  if (received.refused) return std::move(result);
  DecodeBody(result);
  // A transport that fills no report (a test's pages) still gives the address, the size and
  // the time.
  const FetchReport& report = result.report;
  TracedRequest request;
  request.address = report.finalUrl.empty() ? received.url : report.finalUrl;
  request.method = !report.method.empty() ? report.method : FetchMethodName(received.method);
  request.status = static_cast<int>(report.status);
  request.contentType = report.contentType;
  request.bytes = report.bodyBytes != 0 ? report.bodyBytes : result.body.size();
  request.milliseconds = received.milliseconds;
  request.redirects = report.redirects;
  request.failure = report.failure;
  request.purpose = std::move(received.purpose);
  request.number = received.number;
  trace_->Request(request);
  if (const std::optional<LimitHalving>& halving = received.halving) {
    trace_->Note("limit for " + halving->host + " halved from " +
                 std::to_string(halving->oldLimit) + " to " + std::to_string(halving->newLimit) +
                 " after " + std::to_string(halving->status));
  }
  if (onResponse_) {
    onResponse_(request, received.bodyUtf8 ? Utf8ToAnsi(result.body) : result.body);
  }
  if (answer != nullptr) *answer = std::move(request);
  return std::move(result);
}

int RunContext::RefusedOnThisThread() {
  return refusedOnThisThread;
}

std::string RunContext::FetchUtf8(std::string url, std::string_view purpose) {
  FetchRequest request;
  request.url = std::move(url);
  request.decoding = BodyDecoding::Utf8ToGbk;
  return Fetch(request, purpose).body;
}

}  // namespace brisca
