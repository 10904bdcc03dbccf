#include "http/web_fetch.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>

#include "http/fetch_request.h"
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

// The report of a call that ended without the worker's own: nothing arrived.
FetchReport NoResponse(const FetchRequest& request, FetchFailure failure) {
  FetchReport report;
  report.finalUrl = request.url;
  report.method = FetchMethodName(request.method);
  report.failure = failure;
  return report;
}

std::int64_t MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

FetchResult FetchOnRequestThread(FetchRequest request, const FetchControl& control) {
  const Clock::time_point start = Clock::now();
  FetchResult result;
  if (TrimBlanks(TextPart(request.url)).empty()) {
    result.report = NoResponse(request, FetchFailure::kOther);
    return result;
  }
  request.url = AddressAsAsked(std::move(request.url));
  // Until the worker's own report: nothing arrived.
  result.report = NoResponse(request, FetchFailure::kOther);

  auto record = std::make_shared<FetchRecord>();
  const BodyDecoding decoding = request.decoding;
  record->request = std::move(request);
  if (!StartFetchWorker(record)) return result;

  const std::int64_t timeoutMs = control.timeoutSeconds
                                     ? static_cast<std::int64_t>(*control.timeoutSeconds) * 1000
                                     : kDefaultTimeoutMs;
  const WaitEnd end = WaitForWorker(*record, timeoutMs, control.abandonWhen);
  if (end != WaitEnd::kFinished) {
    AbandonFetch(*record);
    result.waitedOut = end == WaitEnd::kTimedOut;
    result.report.failure = result.waitedOut ? FetchFailure::kTimeOut : FetchFailure::kOther;
    result.report.milliseconds = MillisecondsSince(start);
    return result;
  }
  // The worker has finished: it no longer touches the record.
  result = std::move(record->result);
  result.completed = true;
  result.undecoded = decoding;
  if (!control.leaveUndecoded) DecodeBody(result);
  result.report.milliseconds = MillisecondsSince(start);
  return result;
}

FetchRequest RequestOf(std::string url, const FetchOptions& options) {
  FetchRequest request;
  request.url = std::move(url);
  request.method = options.method == 1 ? FetchMethod::Post : FetchMethod::Get;
  request.proxy = options.proxy;
  request.headerLines = options.extraHeaders;
  request.headers = options.headers;
  request.postData = options.postData;
  request.cookies = options.cookies;
  request.followRedirects = options.followRedirects.value_or(true);
  request.maxBodyBytes = options.maxBodyBytes;
  if (options.decodeMode == 1) request.decoding = BodyDecoding::Utf8ToGbk;
  if (options.decodeMode == 2) request.decoding = BodyDecoding::Big5ToSimplifiedGbk;
  return request;
}

}  // namespace

std::string AddressAsAsked(std::string url) {
  if (!TrimBlanks(TextPart(url)).empty()) AddMissingScheme(url);
  return url;
}

void DecodeBody(FetchResult& result) {
  switch (result.undecoded) {
    case BodyDecoding::Utf8ToGbk:
      Utf8ToAnsiInPlace(result.body);
      break;
    case BodyDecoding::Big5ToSimplifiedGbk:
      result.body = ToSimplifiedChinese(Big5ToGbk(TextPart(result.body)));
      break;
    case BodyDecoding::Raw:
      break;
  }
  result.undecoded = BodyDecoding::Raw;
}

std::string_view FetchMethodName(FetchMethod method) {
  return method == FetchMethod::Post ? "POST" : "GET";
}

FetchResult Fetch(FetchRequest request, const FetchControl& control) {
  try {
    return FetchOnRequestThread(std::move(request), control);
  } catch (const std::bad_alloc&) {
    return {};  // the record could not be made
  }
}

std::string WebFetch(std::string& url, const FetchOptions& options) {
  // The address with its scheme is written back, as it always was.
  url = AddressAsAsked(std::move(url));
  FetchResult result =
      Fetch(RequestOf(url, options), FetchControl{options.timeoutSeconds, options.abandonWhen});
  const bool timedOut = result.waitedOut;
  if (options.report) *options.report = std::move(result.report);
  // The caller's texts are left as they were unless the request was made and ended.
  if (result.completed && options.responseHeaders) {
    *options.responseHeaders = std::move(result.headerBlock);
  }
  if (result.completed && options.responseCookies) {
    *options.responseCookies = std::move(result.cookies);
  }
  // This form's callers read a time-out as its message in the body.
  return timedOut ? FetchTimeoutMessage() : std::move(result.body);
}

const std::string& FetchTimeoutMessage() {
  static const std::string message =
      Gbk("超时返回，指定网站不能访问，或者你的网络出现问题，你可以把参数中的＂超时返回＂的值设置长"
          "一些。");
  return message;
}

}  // namespace brisca
