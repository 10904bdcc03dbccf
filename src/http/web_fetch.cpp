#include "http/web_fetch.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>

#include "http/fetch_worker.h"
#include "http/header_block.h"
#include "http/url_parts.h"
#include "platform/message_hook.h"
#include "text/encodings.h"
#include "text/gbk.h"

namespace brisca {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t kDefaultTimeoutMs = 60'000;
// Longest single wait before the calling thread gets to process its messages again.
constexpr std::chrono::milliseconds kWaitSlice{50};

enum class WaitEnd { kFinished, kTimedOut, kAbandoned };

// Waits for the worker, processing the calling thread's messages between slices. Time-out
// wins when the limit is reached in the same pass in which the worker ends; an abandon that
// comes while the worker ends loses to the answer.
WaitEnd WaitForWorker(FetchRecord& record, std::int64_t timeoutMs,
                      const std::function<bool()>& abandonWhen) {
  const Clock::time_point start = Clock::now();
  const auto limit = std::chrono::milliseconds(std::max<std::int64_t>(timeoutMs, 0));
  while (true) {
    bool finished = false;
    {
      std::unique_lock lock(record.mutex);
      auto remaining =
          limit - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
      auto slice = std::clamp(remaining, std::chrono::milliseconds(0), kWaitSlice);
      finished = record.finishedSignal.wait_for(lock, slice, [&] { return record.finished; });
    }
    const bool timedOut = Clock::now() - start >= limit;
    PumpMessages();
    if (timedOut) return WaitEnd::kTimedOut;
    if (finished) return WaitEnd::kFinished;
    if (abandonWhen && abandonWhen()) return WaitEnd::kAbandoned;
  }
}

std::string DecodeBody(std::string body, int decodeMode) {
  switch (decodeMode) {
    case 1:
      Utf8ToAnsiInPlace(body);
      return body;
    case 2:
      return ToSimplifiedChinese(Big5ToGbk(TextPart(body)));
    default:
      return body;
  }
}

// The report of a call that ended without the worker's own: nothing arrived.
void ReportNoResponse(FetchReport* report, const std::string& url, const FetchOptions& options,
                      FetchFailure failure) {
  if (report == nullptr) return;
  *report = FetchReport{};
  report->finalUrl = url;
  report->method = options.method == 1 ? "POST" : "GET";
  report->failure = failure;
}

std::int64_t MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::string Fetch(std::string& url, const FetchOptions& options) {
  const Clock::time_point start = Clock::now();
  if (TrimBlanks(TextPart(url)).empty()) {
    ReportNoResponse(options.report, url, options, FetchFailure::kOther);
    return {};
  }
  AddMissingScheme(url);
  // Written before the worker can fail or hang; replaced by the worker's when it ends.
  ReportNoResponse(options.report, url, options, FetchFailure::kOther);

  auto record = std::make_shared<FetchRecord>();
  auto& slots = record->slots;
  static const std::string kTrue = Gbk("真");
  static const std::string kFalse = Gbk("假");
  slots[FetchRecord::kUrl] = url;
  slots[FetchRecord::kMethod] = options.method == 1 ? "POST" : "GET";
  slots[FetchRecord::kProxy] = options.proxy;
  slots[FetchRecord::kHeaders] = options.extraHeaders;
  record->headerFields = options.headers;
  record->maxBodyBytes = options.maxBodyBytes;
  slots[FetchRecord::kPostData] = options.postData;
  slots[FetchRecord::kCookies] = options.cookies;
  slots[FetchRecord::kFollowRedirects] = options.followRedirects.value_or(true) ? kTrue : kFalse;
  if (!StartFetchWorker(record)) return {};

  const std::int64_t timeoutMs = options.timeoutSeconds
                                     ? static_cast<std::int64_t>(*options.timeoutSeconds) * 1000
                                     : kDefaultTimeoutMs;
  const WaitEnd end = WaitForWorker(*record, timeoutMs, options.abandonWhen);
  if (end != WaitEnd::kFinished) {
    AbandonFetch(*record);
    const bool timedOut = end == WaitEnd::kTimedOut;
    ReportNoResponse(options.report, url, options,
                     timedOut ? FetchFailure::kTimeOut : FetchFailure::kOther);
    if (options.report) options.report->milliseconds = MillisecondsSince(start);
    return timedOut ? FetchTimeoutMessage() : std::string();
  }
  // The worker has finished: it no longer touches the record.
  if (options.report) {
    *options.report = std::move(record->report);
    options.report->milliseconds = MillisecondsSince(start);
  }
  if (options.responseHeaders) *options.responseHeaders = slots[FetchRecord::kHeaderBlock];
  if (options.responseCookies) *options.responseCookies = slots[FetchRecord::kCollectedCookies];
  return DecodeBody(std::move(slots[FetchRecord::kBody]), options.decodeMode);
}

}  // namespace

std::string WebFetch(std::string& url, const FetchOptions& options) {
  try {
    return Fetch(url, options);
  } catch (const std::bad_alloc&) {
    return {};  // the record could not be made
  }
}

const std::string& FetchTimeoutMessage() {
  static const std::string message =
      Gbk("超时返回，指定网站不能访问，或者你的网络出现问题，你可以把参数中的＂超时返回＂的值设置长"
          "一些。");
  return message;
}

}  // namespace brisca
