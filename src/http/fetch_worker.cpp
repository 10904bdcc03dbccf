#include "http/fetch_worker.h"

#include <exception>
#include <new>

#include "http/cookie_store.h"
#include "http/curl_handles.h"
#include "http/header_block.h"
#include "http/http_transfer.h"
#include "http/proxy_route.h"
#include "http/redirects.h"
#include "http/request_threads.h"
#include "http/tls_trust.h"

namespace brisca {

namespace {

std::atomic<int> gRunningWorkers{0};

// The record's request as the hops send it.
struct PreparedRequest {
  std::string url;
  bool post = false;
  ProxyRoute proxy;
  std::string headers;
  std::string fieldLines;  // the caller's header fields, joined
  std::string userAgent;
  std::string body;
  std::string cookies;
  bool followRedirects = true;
  std::size_t maxBodyBytes = 0;
};

PreparedRequest ReadRequest(FetchRecord& record) {
  std::lock_guard lock(record.mutex);
  const FetchRequest& asked = record.request;
  PreparedRequest request;
  request.url = asked.url;
  request.post = asked.method == FetchMethod::Post;
  request.proxy = asked.proxy;
  for (std::string* hostPort : {&request.proxy.http, &request.proxy.https})
    *hostPort = std::string(TrimBlanks(TextPart(*hostPort)));
  request.headers = asked.headerLines;
  request.fieldLines = JoinHeaderFields(asked.headers);
  request.userAgent = UserAgentFor(request.headers, asked.headers);
  request.body = asked.postData;
  request.cookies = asked.cookies;
  request.followRedirects = asked.followRedirects;
  request.maxBodyBytes = asked.maxBodyBytes;
  return request;
}

HopRequest PrepareHop(const PreparedRequest& request, const RequestAddress& address,
                      const RequestAddress& firstAddress, bool post, bool ownCookies) {
  HopRequest hop;
  hop.address = address;
  hop.post = post;
  if (post) hop.body = request.body;
  const size_t bodyLength = post ? request.body.size() : 0;
  const std::string block = BuildHeaderBlock(request.headers, request.url, post, bodyLength,
                                             request.cookies, request.fieldLines);
  SendOptions options;
  // With the store in use, curl writes one Cookie line of its cookies and ours together.
  options.takeCookieLines = !ownCookies;
  // Cookies and credentials meant for the first site do not follow a redirect elsewhere.
  options.dropCredentials = !SameOrigin(address, firstAddress);
  SendableHeaders sendable = SendableHeaderLines(block, options);
  SuppressClientDefaults(sendable, post, bodyLength);
  hop.headerLines = std::move(sendable.lines);
  if (!sendable.cookieValues.empty()) {
    std::string merged;
    for (const std::string& value : sendable.cookieValues) {
      if (!merged.empty() && !value.empty()) merged += "; ";
      merged += value;
    }
    hop.cookieText = std::move(merged);
  }
  hop.useCookieStore = !ownCookies;
  hop.userAgent = request.userAgent;
  // Each hop chooses its own way: a redirect may lead to a host that goes direct.
  hop.proxy = ProxyFor(request.proxy, address.https, address.host);
  hop.authorityFile = CertificateAuthorityFile();
  hop.maxBodyBytes = request.maxBodyBytes;
  return hop;
}

// Whether the redirect from `from` to `to` is followed: never from HTTPS down to plain HTTP,
// which would send the secure address as the Referer, and the rest, in clear text.
bool MayFollow(const RequestAddress& from, const RequestAddress& to) {
  return !from.https || to.https;
}

FetchResult PerformFetch(const PreparedRequest& request, FetchRecord& record) {
  FetchResult result;
  FetchReport& report = result.report;
  // A request with its own cookie text neither sends nor keeps the store's cookies.
  const bool ownCookies = !TrimBlanks(TextPart(request.cookies)).empty();
  // AbandonFetch wakes whichever handle the current hop runs in.
  const PublishTransfer publish = [&record](CURLM* multi) {
    std::lock_guard lock(record.mutex);
    record.activeTransfer = multi;
  };

  const RequestAddress firstAddress = AddressOf(request.url);
  RequestAddress address = firstAddress;
  bool post = request.post;
  report.finalUrl = request.url;
  report.failure = FetchFailure::kOther;
  HopResponse response;
  for (int redirects = 0;; ++redirects) {
    report.method = FetchMethodName(post ? FetchMethod::Post : FetchMethod::Get);
    if (!address.valid || record.abandoned.load()) return result;
    response = PerformHop(PrepareHop(request, address, firstAddress, post, ownCookies),
                          record.abandoned, publish);
    report.failure = response.failure;
    if (!response.received) return result;
    if (!request.followRedirects || !IsFollowedRedirect(response.status)) break;
    std::optional<std::string> next =
        ResolveRedirect(AbsoluteAddress(address), LocationOf(response.headerBlock));
    if (!next) break;
    RequestAddress nextAddress = AddressOf(*next);
    if (!MayFollow(address, nextAddress)) break;  // the redirect itself is the result
    if (redirects == kMaxRedirects) {
      report.failure = FetchFailure::kTooManyRedirects;
      break;
    }
    if (post && RedirectTurnsIntoGet(response.status)) post = false;
    address = std::move(nextAddress);
    report.finalUrl = std::move(*next);
    report.redirects = redirects + 1;
  }

  ResponseCookies cookies = CollectResponseCookies(response.headerBlock);
  // In automatic mode curl has already kept them; otherwise they are handed over here.
  if (ownCookies) {
    for (const std::string& line : cookies.lines) StoreCookie(address.host, line);
  }
  report.status = response.status;
  report.contentType = std::move(response.contentType);
  report.bodyBytes = response.body.size();
  result.body = std::move(response.body);
  result.headerBlock = std::move(response.headerBlock);
  result.cookies = std::move(cookies.pairs);
  return result;
}

}  // namespace

void FetchWorker(std::shared_ptr<FetchRecord> record) {
  FetchResult result;
  try {
    result = PerformFetch(ReadRequest(*record), *record);
  } catch (const std::exception&) {
    result = FetchResult{};  // out of memory: an empty result, like any failure
  }
  {
    std::lock_guard lock(record->mutex);
    if (!record->abandoned.load()) record->result = std::move(result);
    record->finished = true;
  }
  record->finishedSignal.notify_all();
  record.reset();
  gRunningWorkers.fetch_sub(1);
}

bool StartFetchWorker(const std::shared_ptr<FetchRecord>& record) {
  EnsureCurlReady();
  gRunningWorkers.fetch_add(1);
  bool started = false;
  try {
    started = RunOnRequestThread([record]() mutable { FetchWorker(std::move(record)); });
  } catch (const std::bad_alloc&) {
    started = false;
  }
  if (!started) gRunningWorkers.fetch_sub(1);
  return started;
}

void AbandonFetch(FetchRecord& record) {
  std::lock_guard lock(record.mutex);
  record.abandoned.store(true);
  if (record.activeTransfer != nullptr) curl_multi_wakeup(record.activeTransfer);
}

int RunningFetchWorkers() {
  return gRunningWorkers.load();
}

}  // namespace brisca
