#pragma once
// What the steps of one run share besides their pages: the run's way of making a request
// (one transport, at most so many requests in flight per host, every request written into the
// run's trace) and the trace itself. One per run; safe to use from the threads of a run.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "http/fetch_request.h"
#include "parallel/host_limiter.h"
#include "search/run_trace.h"

namespace brisca {

// How a source fetches a page. The network (Fetch) in the program; tests and fuzzers may put
// their own pages in its place (a page as the source reads it, and nothing left to decode).
// A failure comes back as a value in the result's report.
using PageFetcher =
    std::function<FetchResult(const FetchRequest& request, const FetchControl& control)>;
PageFetcher NetworkFetcher();

// How a front end asks for a run.
struct RunOptions {
  static constexpr int kDefaultParallel = 4;
  // Requests in flight per host (1 to 16). 1 makes every request in the order a plain loop
  // would: the count page, then each result page followed by its rows' requests. Above 1 the
  // next result page is fetched while a page's rows are shown, and rows that need requests
  // of their own are resolved side by side (row_pipeline.h).
  int parallel = kDefaultParallel;
  // The proxy of every request of the run (one that names its own keeps it); direct when
  // empty, whatever the environment says.
  ProxyRoute proxy;
  // Where the run records what happened; when empty the run keeps a trace of its own.
  RunTrace* trace = nullptr;
  // Called with every answer of the run, after it is traced (for saving the pages); from
  // the run's threads, so it guards what it touches. `body` is the page as the source reads
  // it (after any decoding).
  std::function<void(const TracedRequest& request, std::string_view body)> onResponse;
};

// A request of the run whose answer is complete but neither decoded nor in the trace yet
// (RunContext::Receive): the run's next request may leave before this answer is converted
// and read. RunContext::Finish does the rest; one never finished leaves no trace.
struct ReceivedAnswer {
  std::string url;  // as asked
  FetchMethod method = FetchMethod::Get;
  std::string purpose;
  FetchResult result;  // its body possibly still to decode (FetchResult::undecoded)
  int number = 0;
  std::int64_t milliseconds = 0;
  std::optional<LimitHalving> halving;  // the limit halving its status caused
  bool refused = false;                 // not made after Stop (already noted in the trace)
  // The body is UTF-8 left so on purpose (FinishPage): onResponse is handed its GBK form.
  bool bodyUtf8 = false;
};

// Whether an answer is a page: it came with no failure, a page's content type and no error
// status (a test's pages, which carry neither, count as pages).
bool AnsweredPage(const TracedRequest& answer);

class RunContext {
 public:
  // `sourceCap` is the source's own lower limit of requests in flight per host.
  RunContext(PageFetcher transport, const RunOptions& options, int sourceCap);
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  // One request of the run: waits for a free slot on the address's host, fetches, and
  // records the request in the trace under `purpose` ("count", "page 3", "row 12" …).
  // A 429 or 503 answer halves the host's limit for the rest of the run (noted in the trace).
  // With `answer`, the request as traced is copied there (a refused one is left as it was).
  // A request refused after Stop comes back empty, with the failure "other".
  FetchResult Fetch(const FetchRequest& request, std::string_view purpose,
                    TracedRequest* answer = nullptr);
  // Fetch in two halves. Receive waits for the host's slot and the answer (given up at once
  // when `abandonWhen` turns true); Finish, on any thread, decodes the body and records the
  // request in the trace, the limit halving after it, then hands the answer to onResponse.
  ReceivedAnswer Receive(const FetchRequest& request, std::string_view purpose,
                         const StopPredicate& abandonWhen = {});
  FetchResult Finish(ReceivedAnswer received, TracedRequest* answer = nullptr);
  // A GET of `url`, its UTF-8 body handed back as GBK.
  std::string FetchUtf8(std::string url, std::string_view purpose);

  // From now on a request not started when `stop` is true is not made (Fetch returns an empty
  // text at once). Set before the run's threads use the context.
  void RefuseRequestsWhen(StopPredicate stop) { stop_ = std::move(stop); }
  // Requests the calling thread was refused so far (of every run): a row resolved on it whose
  // count changed is incomplete.
  static int RefusedOnThisThread();

  RunTrace& Trace() { return *trace_; }
  int Parallel() const { return parallel_; }
  HostLimiter& Limiter() { return limiter_; }

 private:
  PageFetcher transport_;
  const int parallel_;
  const ProxyRoute proxy_;
  std::function<void(const TracedRequest&, std::string_view)> onResponse_;
  std::unique_ptr<RunTrace> ownTrace_;
  RunTrace* trace_;
  HostLimiter limiter_;
  StopPredicate stop_;
  std::atomic<int> sent_{0};
};

}  // namespace brisca
