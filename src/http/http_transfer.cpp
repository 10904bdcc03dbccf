#include "http/http_transfer.h"

#include "http/connection_pool.h"
#include "http/cookie_store.h"
#include "http/curl_handles.h"

#include <cstdint>

namespace brisca {

namespace {

// curl hands the body over in pieces of up to this size: a page of a few hundred KB comes in
// a few reads rather than a dozen or more of curl's default 16 KB.
constexpr long kReceiveBufferBytes = 256 * 1024;

struct Sink {
  const std::atomic<bool>* abandoned = nullptr;
  CURL* handle = nullptr;
  std::size_t maxBodyBytes = 0;
  std::string body;
  std::string headerBlock;
  bool headComplete = false;
  bool reserved = false;
  bool tooLarge = false;
};

// Before the first piece of a body: a body announced longer than the limit ends the transfer
// at once; a shorter one gets its room in one piece.
bool ReserveAnnounced(Sink& sink) {
  sink.reserved = true;
  curl_off_t announced = -1;
  if (curl_easy_getinfo(sink.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK ||
      announced < 0) {
    return true;  // chunked, or up to the connection's end: counted as it comes
  }
  if (static_cast<std::uint64_t>(announced) > sink.maxBodyBytes) return false;
  sink.body.reserve(static_cast<std::size_t>(announced));
  return true;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  if (sink->abandoned->load()) return 0;  // ends the transfer
  const std::size_t bytes = size * count;
  if ((!sink->reserved && !ReserveAnnounced(*sink)) ||
      bytes > sink->maxBodyBytes - sink->body.size()) {
    sink->tooLarge = true;
    return 0;
  }
  sink->body.append(data, bytes);
  return bytes;
}

// Keeps the head of the last response (interim 1xx heads are replaced by the final one),
// each line ending CR LF whatever the server used; trailers after the body are ignored.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  if (sink->abandoned->load()) return 0;
  std::string_view line(data, size * count);
  // A new head (a redirect's, an interim one's successor) announces its own body.
  sink->reserved = false;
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

// Runs the one transfer of `multi` until it ends or the caller gives up; its result, or
// nothing when it did not end.
std::optional<CURLcode> RunTransfer(CURLM* multi, const std::atomic<bool>& abandoned) {
  while (!abandoned.load()) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) return std::nullopt;
    if (running == 0) {
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) return message->data.result;
      }
      return std::nullopt;
    }
    if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) return std::nullopt;
  }
  return std::nullopt;
}

ConnectionKey KeyOf(const HopRequest& request) {
  return {request.address.https, request.address.host, request.address.port, request.proxy,
          request.address.https ? request.authorityFile : std::string()};
}

// Withdraws the published handle however the hop ends.
class Publication {
 public:
  Publication(const PublishTransfer& publish, CURLM* multi) : publish_(publish) {
    if (publish_) publish_(multi);
  }
  ~Publication() {
    if (publish_) publish_(nullptr);
  }
  Publication(const Publication&) = delete;
  Publication& operator=(const Publication&) = delete;

 private:
  const PublishTransfer& publish_;
};

}  // namespace

FetchFailure FailureOf(CURLcode result) {
  switch (result) {
    case CURLE_OK:
      return FetchFailure::kNone;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return FetchFailure::kNameNotResolved;
    case CURLE_COULDNT_CONNECT:
      return FetchFailure::kConnectionRefused;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
      return FetchFailure::kTls;
    case CURLE_OPERATION_TIMEDOUT:
      return FetchFailure::kTimeOut;
    case CURLE_TOO_MANY_REDIRECTS:
      return FetchFailure::kTooManyRedirects;
    default:
      return FetchFailure::kOther;
  }
}

HopResponse PerformHop(const HopRequest& request, const std::atomic<bool>& abandoned,
                       const PublishTransfer& publish) {
  HopResponse response;
  response.failure = FetchFailure::kOther;
  if (!request.address.valid) return response;
  // Such a name never resolves: asking the name servers would only tell them where we go.
  if (IsReservedInvalidHost(request.address.host)) {
    response.failure = FetchFailure::kNameNotResolved;
    return response;
  }
  const ConnectionKey key = KeyOf(request);
  PooledConnection connection = TakeConnection(key);
  if (!connection) return response;
  if (!connection.easy || (connection.cookieEngine && !request.useCookieStore)) {
    connection.easy.reset(curl_easy_init());
    connection.cookieEngine = false;
    if (!connection.easy) return response;
  }
  CURL* handle = connection.easy.get();
  CURLM* multi = connection.multi.get();

  CurlList headers;
  for (const std::string& line : request.headerLines) {
    if (!AppendToList(headers, line.c_str())) return response;
  }
  const std::string url = AbsoluteAddress(request.address);
  // A plain-HTTP proxy is asked for the whole address; an HTTPS hop goes through a CONNECT
  // tunnel, inside which the request is the server's own.
  const std::string target = request.proxy.empty() || request.address.https
                                 ? request.address.target
                                 : ProxyRequestTarget(request.address);
  const std::string proxy = request.proxy.empty() ? std::string() : "http://" + request.proxy;

  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_REQUEST_TARGET, target.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are ours
  // An empty proxy means a direct connection, whatever http_proxy and friends say.
  curl_easy_setopt(handle, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(handle, CURLOPT_NOPROXY, "");
  curl_easy_setopt(handle, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_USERAGENT, request.userAgent.c_str());
  if (!request.authorityFile.empty())
    curl_easy_setopt(handle, CURLOPT_CAINFO, request.authorityFile.c_str());
  // Name lookups and TLS sessions always come from the share; its cookies only when the
  // cookie engine is switched on.
  if (CURLSH* share = ProcessCurlShare(); share != nullptr) {
    curl_easy_setopt(handle, CURLOPT_SHARE, share);
    // A kept handle's engine still runs: it is switched on once.
    if (request.useCookieStore && !connection.cookieEngine) {
      curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
      connection.cookieEngine = true;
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
  sink.handle = handle;
  sink.maxBodyBytes = request.maxBodyBytes;
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &sink);

  if (curl_multi_add_handle(multi, handle) != CURLM_OK) return response;
  std::optional<CURLcode> result;
  {
    Publication publication(publish, multi);
    if (!abandoned.load()) result = RunTransfer(multi, abandoned);
  }
  // Removing an unfinished transfer marks its connection for closing.
  curl_multi_remove_handle(multi, handle);

  if (result) response.failure = FailureOf(*result);
  if (sink.tooLarge) {
    // Nothing of an answer over the limit is kept: the request failed.
    response.failure = FetchFailure::kTooLarge;
  } else if (sink.headComplete && !abandoned.load()) {
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    char* contentType = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK &&
        contentType != nullptr)
      response.contentType = contentType;
    response.received = true;
    response.body = std::move(sink.body);
    response.headerBlock = std::move(sink.headerBlock);
    // A body cut short still counts as a response; what cut it stays in `failure`.
  } else if (response.failure == FetchFailure::kNone) {
    response.failure = FetchFailure::kOther;
  }
  // Only a connection whose exchange ended cleanly is kept; letting go of the handles closes
  // any other (an abandoned one above all).
  if (result == CURLE_OK && response.received) {
    // A kept handle holds no option of this call (its header list, its sink): the next
    // request sets its own. Its connection, buffer and caches stay. The list of cookie files
    // is emptied first: curl_easy_reset lets go of it without freeing it.
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, nullptr);
    curl_easy_reset(handle);
    ReturnConnection(key, std::move(connection));
  }
  return response;
}

}  // namespace brisca
