#include "http/http_transfer.h"

#include "http/cookie_store.h"
#include "http/curl_handles.h"

namespace brisca {

namespace {

struct Sink {
  const std::atomic<bool>* abandoned = nullptr;
  std::string body;
  std::string headerBlock;
  bool headComplete = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  if (sink->abandoned->load()) return 0;  // ends the transfer
  sink->body.append(data, size * count);
  return size * count;
}

// Keeps the head of the last response (interim 1xx heads are replaced by the final one),
// each line ending CR LF whatever the server used; trailers after the body are ignored.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  if (sink->abandoned->load()) return 0;
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.substr(0, 5) == "HTTP/") {
    sink->headerBlock.assign(line);
    sink->headerBlock += "\r\n";
    sink->headComplete = false;
  } else if (sink->headComplete || sink->headerBlock.empty()) {
    // trailers, or lines before any status line
  } else if (line.empty()) {
    sink->headerBlock += "\r\n";
    sink->headComplete = true;
  } else {
    sink->headerBlock.append(line);
    sink->headerBlock += "\r\n";
  }
  return size * count;
}

// Runs the one transfer of `multi` until it ends or the caller gives up.
void RunTransfer(CURLM* multi, const std::atomic<bool>& abandoned) {
  while (!abandoned.load()) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK || running == 0) return;
    if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) return;
  }
}

}  // namespace

HopResponse PerformHop(const HopRequest& request, CURLM* multi,
                       const std::atomic<bool>& abandoned) {
  HopResponse response;
  CurlEasy easy(curl_easy_init());
  if (!easy || !request.address.valid) return response;
  CURL* handle = easy.get();

  CurlList headers;
  for (const std::string& line : request.headerLines) {
    if (!AppendToList(headers, line.c_str())) return response;
  }
  const std::string url = AbsoluteAddress(request.address);
  const std::string target =
      request.proxy.empty() ? request.address.target : ProxyRequestTarget(request.address);
  const std::string proxy = request.proxy.empty() ? std::string() : "http://" + request.proxy;

  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_REQUEST_TARGET, target.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are ours
  curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);    // one connection per request
  curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
  // An empty proxy means a direct connection, whatever http_proxy and friends say.
  curl_easy_setopt(handle, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(handle, CURLOPT_NOPROXY, "");
  curl_easy_setopt(handle, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_USERAGENT, request.userAgent.c_str());
  if (request.useCookieStore) {
    CURLSH* store = SharedCookieStore();
    if (store != nullptr) {
      curl_easy_setopt(handle, CURLOPT_SHARE, store);
      curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");  // switches the cookie engine on
    }
  }
  if (request.cookieText) curl_easy_setopt(handle, CURLOPT_COOKIE, request.cookieText->c_str());
  if (request.post) {
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
  } else {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  }

  Sink sink;
  sink.abandoned = &abandoned;
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &sink);

  if (curl_multi_add_handle(multi, handle) != CURLM_OK) return response;
  RunTransfer(multi, abandoned);
  curl_multi_remove_handle(multi, handle);

  if (abandoned.load() || !sink.headComplete) return response;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
  response.received = true;
  response.body = std::move(sink.body);
  response.headerBlock = std::move(sink.headerBlock);
  return response;
}

}  // namespace brisca
