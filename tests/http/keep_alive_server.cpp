#include "http/keep_alive_server.h"

#include <httplib.h>
#include <strings.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "http/connection_pool.h"

namespace brisca::test {

namespace {

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

std::string SeenRequest::Header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (SameName(key, name)) return value;
  }
  return {};
}

bool SeenRequest::HasHeader(const std::string& name) const {
  return std::any_of(headers.begin(), headers.end(),
                     [&name](const auto& header) { return SameName(header.first, name); });
}

ServedReply ServedReply::Text(std::string body) {
  ServedReply reply;
  reply.body = std::move(body);
  return reply;
}

ServedReply ServedReply::Redirect(std::string location, int status) {
  ServedReply reply;
  reply.status = status;
  reply.headers.emplace_back("Location", std::move(location));
  reply.body = "moved";
  return reply;
}

TlsFiles LoopbackCertificate() {
  return {BRISCA_TEST_TLS_DIR "/loopback_cert.pem", BRISCA_TEST_TLS_DIR "/loopback_key.pem"};
}

TlsFiles UntrustedCertificate() {
  return {BRISCA_TEST_TLS_DIR "/untrusted_cert.pem", BRISCA_TEST_TLS_DIR "/untrusted_key.pem"};
}

struct KeepAliveServer::Impl {
  Handler handler;
  std::unique_ptr<httplib::Server> server;
  bool tls = false;
  std::thread thread;
  int port = 0;

  mutable std::mutex mutex;
  std::condition_variable stopped;
  bool stopping = false;
  std::vector<SeenRequest> requests;

  void Handle(const httplib::Request& request, httplib::Response& response) {
    SeenRequest seen;
    seen.target = request.target;
    for (const auto& [key, value] : request.headers) seen.headers.emplace_back(key, value);
    seen.clientPort = request.remote_port;
    {
      std::lock_guard lock(mutex);
      requests.push_back(seen);
    }
    ServedReply reply = handler(seen);
    if (reply.delay.count() > 0) {
      std::unique_lock lock(mutex);
      stopped.wait_for(lock, reply.delay, [this] { return stopping; });
    }
    response.status = reply.status;
    for (const auto& [key, value] : reply.headers) response.set_header(key.c_str(), value);
    response.set_content(reply.body, "text/plain; charset=utf-8");
  }
};

KeepAliveServer::KeepAliveServer(Handler handler, const TlsFiles* tls)
    : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  impl.handler = std::move(handler);
  impl.tls = tls != nullptr;
  if (tls != nullptr)
    impl.server = std::make_unique<httplib::SSLServer>(tls->certificate.c_str(), tls->key.c_str());
  else
    impl.server = std::make_unique<httplib::Server>();
  if (!impl.server->is_valid()) std::abort();  // a test without its server means nothing
  impl.server->set_keep_alive_max_count(1000);
  // As web servers do: without it the body waits behind the head for the client's delayed
  // acknowledgement (40 ms) on every kept connection.
  impl.server->set_tcp_nodelay(true);
  impl.server->set_keep_alive_timeout(30);
  auto handle = [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.Handle(request, response);
  };
  impl.server->Get(".*", handle);
  impl.server->Post(".*", handle);
  impl.port = impl.server->bind_to_any_port("127.0.0.1");
  if (impl.port <= 0) std::abort();
  impl.thread = std::thread([&impl] { impl.server->listen_after_bind(); });
  while (!impl.server->is_running()) std::this_thread::yield();
  tls_ = tls != nullptr;
  port_ = impl.port;
}

KeepAliveServer::~KeepAliveServer() {
  // cpp-httplib's stop waits out the keep-alive time of every open connection; the fetch's
  // idle ones are closed first, so the server goes at once.
  CloseIdleConnections();
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->stopped.notify_all();
  impl_->server->stop();
  impl_->thread.join();
}

int KeepAliveServer::Port() const {
  return port_;
}

std::string KeepAliveServer::Origin() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(Port());
}

std::string KeepAliveServer::Url(const std::string& path) const {
  return Origin() + path;
}

std::vector<SeenRequest> KeepAliveServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

int KeepAliveServer::ConnectionsUsed() const {
  std::lock_guard lock(impl_->mutex);
  std::set<int> ports;
  for (const SeenRequest& request : impl_->requests) ports.insert(request.clientPort);
  return static_cast<int>(ports.size());
}

}  // namespace brisca::test
