#pragma once
// A loopback HTTP/1.1 server for the fetch tests that records every request exactly as it
// arrived: the raw head, the request line and the header lines in their order (cpp-httplib
// hands headers over sorted by name, which would hide the order and the exact spelling the
// tests check). One request per connection; each connection has its own thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace brisca::test {

struct RawRequest {
  std::string head;         // request line and header lines with their CR LF, empty line
  std::string requestLine;  // "GET /a?b HTTP/1.1"
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;  // in order, values trimmed
  std::string body;

  // First value of header `name` (case-insensitive), empty when absent.
  std::string Header(std::string_view name) const;
  int HeaderCount(std::string_view name) const;
  // "Name: value" for every header, in order.
  std::vector<std::string> HeaderLines() const;
};

struct RawReply {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;  // before Content-Length
  std::string body;
  std::chrono::milliseconds delay{0};  // wait this long before answering
  // Send nothing more (after `raw`, when given, is sent); count the client's leaving.
  bool holdUntilClientLeaves = false;
  std::optional<std::string> raw;  // bytes sent as they are instead of a built reply
  // A chunked answer without end: after a 200 head, chunks of this many bytes until the
  // client stops reading or leaves (0 = none). StreamedBytes() counts what was sent.
  std::size_t endlessChunkBytes = 0;

  static RawReply Text(std::string body);
  static RawReply Redirect(std::string location, int status = 302);
};

class HttpTestServer {
 public:
  using Handler = std::function<RawReply(const RawRequest&)>;

  explicit HttpTestServer(Handler handler);
  ~HttpTestServer();  // stops accepting, releases held connections, joins every thread
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int Port() const { return port_; }
  std::string Origin() const;                    // "http://127.0.0.1:<port>"
  std::string Url(std::string_view path) const;  // Origin() + path

  std::vector<RawRequest> Requests() const;
  int RequestCount() const;
  int ConnectionCount() const;        // accepted connections, whatever they sent
  std::size_t StreamedBytes() const;  // body bytes of endless chunked answers sent so far
  int TlsAttemptCount() const;        // connections that opened with a TLS handshake
  int ClientsGone() const;            // held connections whose client closed

  // Wait until the count reaches `count`; false when the time is up first.
  bool WaitForRequests(int count, std::chrono::milliseconds timeout) const;
  bool WaitForConnections(int count, std::chrono::milliseconds timeout) const;
  bool WaitForClientsGone(int count, std::chrono::milliseconds timeout) const;

 private:
  void AcceptLoop();
  void Serve(int socket);
  bool WaitReadable(int socket, int timeoutMs) const;  // false when stopping or timed out
  bool WaitForCount(const int& counter, int count, std::chrono::milliseconds timeout) const;

  Handler handler_;
  int listenSocket_ = -1;
  int wakePipe_[2] = {-1, -1};
  int port_ = 0;
  std::thread acceptThread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::vector<std::thread> connections_;
  std::vector<RawRequest> requests_;
  int connectionCount_ = 0;
  int tlsAttempts_ = 0;
  int clientsGone_ = 0;
  std::size_t streamed_ = 0;
};

}  // namespace brisca::test
