/*
 * Runs a cpp-httplib server on a thread of its own and sends what it receives through
 * Impl::Handle, ahead of the library's own routing. Handle records the request, calls the hook,
 * asks the override and then the router for a reply, and holds that reply back by the delay. Test
 * threads and server threads share the log, the delay and both callbacks under one mutex, and the
 * callbacks run outside it. The constructor returns once the accept loop runs; the destructor
 * closes idle client connections, stops the server and joins its thread.
 */
#include "support/loopback_site.h"

#include <httplib.h>
#include <strings.h>

#include <cstdlib>
#include <mutex>
#include <thread>

#include "http/connection_pool.h"

namespace brisca::testkit {

std::string SiteRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // Equal lengths come first because strncasecmp looks at key.size() characters only: "Host"
    // would otherwise match a search for "Host-Name".
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), key.size()) == 0) {
      return value;
    }
  }
  return {};
}

// Tells an absent header from one sent with an empty value; Header returns an empty string for
// both.
bool SiteRequest::HasHeader(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), key.size()) == 0) {
      return true;
    }
  }
  return false;
}

SiteReply SiteReply::Html(std::string body, std::string contentType) {
  SiteReply reply;
  reply.body = std::move(body);
  reply.contentType = std::move(contentType);
  return reply;
}

SiteReply SiteReply::Redirect(std::string location, int status) {
  SiteReply reply;
  reply.status = status;
  reply.headers.emplace_back("Location", std::move(location));
  return reply;
}

SiteReply SiteReply::NotFound() {
  SiteReply reply;
  reply.status = 404;
  reply.body = "<html><body>404</body></html>";
  return reply;
}

struct LoopbackSite::Impl {
  explicit Impl(Router r) : router(std::move(r)) {}

  // Runs on the server's threads, so two requests can be in here at once.
  httplib::Server::HandlerResponse Handle(const httplib::Request& request,
                                          httplib::Response& response) {
    SiteRequest received;
    received.method = request.method;
    received.target = request.target;
    // "/s?wd=a?b" splits into "/s" and "wd=a?b". Without a "?" the position is npos, and substr
    // then takes the whole target as the path.
    const std::size_t question = request.target.find('?');
    received.path = request.target.substr(0, question);
    if (question != std::string::npos) received.query = request.target.substr(question + 1);
    for (const auto& [key, value] : request.headers) received.headers.emplace_back(key, value);
    received.body = request.body;
    received.clientPort = request.remote_port;

    std::function<void(const SiteRequest&)> hook;
    std::function<std::optional<SiteReply>(const SiteRequest&)> replace;
    std::chrono::milliseconds wait{0};
    {
      // Numbering and appending under one lock keep index equal to the request's place in the log.
      // The callbacks are copied out so that they run unlocked: a hook may call RequestCount or
      // SetDelay, which take this same non-recursive mutex.
      std::lock_guard lock(mutex);
      received.index = static_cast<int>(requests.size());
      requests.push_back(received);
      hook = requestHook;
      replace = override;
      wait = delay;
    }
    if (hook) hook(received);
    std::optional<SiteReply> reply;
    // An override that returns nullopt lets the request through to the router; one that replies
    // keeps the router from being called.
    if (replace) reply = replace(received);
    if (!reply) reply = router(received);
    // A slow network, not synchronisation: nothing waits for this sleep to end.
    if (wait.count() > 0) {
      const auto start = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(wait);
      const auto slept = std::chrono::steady_clock::now() - start;
      // Locked only for the sum, so that sleeping responses do not block other requests. Responses
      // held back side by side each add their time: two at 50 ms add at least 100 ms.
      std::lock_guard lock(mutex);
      delaySpent += slept;
    }

    response.status = reply->status;
    for (const auto& [key, value] : reply->headers) response.set_header(key.c_str(), value);
    response.set_content(reply->body, reply->contentType.c_str());
    // Handled ends the routing here, so the server needs no routes.
    return httplib::Server::HandlerResponse::Handled;
  }

  Router router;
  httplib::Server server;
  std::thread thread;
  int port = 0;

  // Guards the fields below it. The router and the port are set before requests are served and
  // only read afterwards.
  mutable std::mutex mutex;
  std::vector<SiteRequest> requests;
  std::chrono::milliseconds delay{0};
  std::chrono::nanoseconds delaySpent{0};
  std::function<void(const SiteRequest&)> requestHook;
  std::function<std::optional<SiteReply>(const SiteRequest&)> override;
};

LoopbackSite::LoopbackSite(Router router) : impl_(std::make_unique<Impl>(std::move(router))) {
  Impl& impl = *impl_;
  impl.server.set_pre_routing_handler(
      [&impl](const httplib::Request& request, httplib::Response& response) {
        return impl.Handle(request, response);
      });
  // As web servers do: without it the body waits behind the head for the client's delayed
  // acknowledgement (40 ms) on every kept connection.
  impl.server.set_tcp_nodelay(true);
  // cpp-httplib closes a connection after 5 requests; web servers allow far more (nginx 1000).
  impl.server.set_keep_alive_max_count(1000);
  // Bound and listening once this returns: connections queue until the loop accepts them.
  impl.port = impl.server.bind_to_any_port("127.0.0.1");
  if (impl.port <= 0) std::abort();  // a test without its site cannot mean anything
  impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
  // stop() is only heard once the accept loop runs.
  while (!impl.server.is_running()) std::this_thread::yield();
}

LoopbackSite::~LoopbackSite() {
  // cpp-httplib's stop waits out the keep-alive time of every open connection; the fetch's
  // idle ones are closed first, so the site goes at once.
  CloseIdleConnections();
  impl_->server.stop();
  // The join must come before impl_ is destroyed: the thread uses the server inside it, and
  // destroying a joinable std::thread ends the process.
  impl_->thread.join();
}

int LoopbackSite::Port() const {
  return impl_->port;
}

std::string LoopbackSite::HostPort() const {
  return "127.0.0.1:" + std::to_string(impl_->port);
}

std::string LoopbackSite::Origin() const {
  return "http://" + HostPort();
}

std::vector<SiteRequest> LoopbackSite::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

std::vector<std::string> LoopbackSite::Targets() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> targets;
  for (const SiteRequest& request : impl_->requests) targets.push_back(request.target);
  return targets;
}

int LoopbackSite::RequestCount() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(impl_->requests.size());
}

// The next request gets index 0 again. Delay, hook and override stay set, and a response still
// being held back adds its time after this reset.
void LoopbackSite::ClearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->requests.clear();
  impl_->delaySpent = std::chrono::nanoseconds{0};
}

// Applies to requests recorded from now on; one already recorded keeps the delay it copied.
void LoopbackSite::SetDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(impl_->mutex);
  impl_->delay = delay;
}

std::chrono::nanoseconds LoopbackSite::DelaySpent() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->delaySpent;
}

void LoopbackSite::SetRequestHook(std::function<void(const SiteRequest&)> hook) {
  std::lock_guard lock(impl_->mutex);
  impl_->requestHook = std::move(hook);
}

void LoopbackSite::SetOverride(
    std::function<std::optional<SiteReply>(const SiteRequest&)> override) {
  std::lock_guard lock(impl_->mutex);
  impl_->override = std::move(override);
}

void SetEnvironment(const char* name, const std::string& value) {
  ::setenv(name, value.c_str(), 1);
}

}  // namespace brisca::testkit
