#pragma once
// A loopback server that keeps connections open between requests (cpp-httplib), over plain
// HTTP or over TLS with a certificate of the tests, recording for each request the client's
// port: requests that share a port came over one connection.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brisca::test {

struct SeenRequest {
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  int clientPort = 0;

  std::string Header(const std::string& name) const;  // first value, case-insensitive
  bool HasHeader(const std::string& name) const;
};

struct ServedReply {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::chrono::milliseconds delay{0};  // held back this long (the server stopping cuts it)

  static ServedReply Text(std::string body);
  static ServedReply Redirect(std::string location, int status = 302);
};

// The files of a certificate and its key under tests/http/tls/.
struct TlsFiles {
  std::string certificate;
  std::string key;
};
TlsFiles LoopbackCertificate();   // trusted by the tests that name it
TlsFiles UntrustedCertificate();  // never trusted

class KeepAliveServer {
 public:
  using Handler = std::function<ServedReply(const SeenRequest&)>;

  // Plain HTTP, or TLS with `tls`. Listening once the constructor returns.
  explicit KeepAliveServer(Handler handler, const TlsFiles* tls = nullptr);
  ~KeepAliveServer();
  KeepAliveServer(const KeepAliveServer&) = delete;
  KeepAliveServer& operator=(const KeepAliveServer&) = delete;

  int Port() const;
  std::string Origin() const;  // "http://127.0.0.1:<port>" or "https://…"
  std::string Url(const std::string& path) const;

  std::vector<SeenRequest> Requests() const;
  // Distinct client ports over all requests so far: the connections that carried a request.
  int ConnectionsUsed() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  // Read by other servers' handlers (one test's servers redirect to each other): atomics, so
  // that reading them needs no other order with the thread that made this server.
  std::atomic<int> port_{0};
  std::atomic<bool> tls_{false};
};

}  // namespace brisca::test
