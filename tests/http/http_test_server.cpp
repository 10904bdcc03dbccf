#include "http/http_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <cstdio>
#include <cstring>

namespace brisca::test {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool SendAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

RawRequest ParseHead(std::string head) {
  RawRequest request;
  size_t lineEnd = head.find("\r\n");
  request.requestLine = head.substr(0, lineEnd);
  size_t firstSpace = request.requestLine.find(' ');
  size_t lastSpace = request.requestLine.rfind(' ');
  request.method = request.requestLine.substr(0, firstSpace);
  if (firstSpace != std::string::npos && lastSpace > firstSpace)
    request.target = request.requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  for (size_t start = lineEnd + 2; start < head.size();) {
    size_t end = head.find("\r\n", start);
    if (end == std::string::npos || end == start) break;
    std::string_view line(head.data() + start, end - start);
    size_t colon = line.find(':');
    if (colon != std::string_view::npos)
      request.headers.emplace_back(std::string(line.substr(0, colon)),
                                   std::string(Trim(line.substr(colon + 1))));
    start = end + 2;
  }
  request.head = std::move(head);
  return request;
}

std::string BuildReply(const RawReply& reply) {
  if (reply.raw) return *reply.raw;
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
  for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
  out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  out += reply.body;
  return out;
}

}  // namespace

std::string RawRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (SameName(key, name)) return value;
  }
  return {};
}

int RawRequest::HeaderCount(std::string_view name) const {
  int count = 0;
  for (const auto& header : headers) count += SameName(header.first, name) ? 1 : 0;
  return count;
}

std::vector<std::string> RawRequest::HeaderLines() const {
  std::vector<std::string> lines;
  for (const auto& [name, value] : headers) lines.push_back(name + ": " + value);
  return lines;
}

RawReply RawReply::Text(std::string body) {
  RawReply reply;
  reply.body = std::move(body);
  return reply;
}

RawReply RawReply::Redirect(std::string location, int status) {
  RawReply reply;
  reply.status = status;
  reply.reason = "Moved";
  reply.headers.emplace_back("Location", std::move(location));
  reply.body = "moved";
  return reply;
}

HttpTestServer::HttpTestServer(Handler handler) : handler_(std::move(handler)) {
  if (pipe2(wakePipe_, O_CLOEXEC) != 0) return;
  listenSocket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  setsockopt(listenSocket_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(listenSocket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenSocket_, 64) != 0 ||
      getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;
  port_ = ntohs(address.sin_port);
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (wakePipe_[1] >= 0) (void)!write(wakePipe_[1], "x", 1);
  if (acceptThread_.joinable()) acceptThread_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    connections.swap(connections_);
  }
  for (std::thread& connection : connections) connection.join();
  if (listenSocket_ >= 0) close(listenSocket_);
  for (int fd : wakePipe_) {
    if (fd >= 0) close(fd);
  }
}

std::string HttpTestServer::Origin() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::string HttpTestServer::Url(std::string_view path) const {
  return Origin() + std::string(path);
}

std::vector<RawRequest> HttpTestServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int HttpTestServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(requests_.size());
}

int HttpTestServer::ConnectionCount() const {
  std::lock_guard lock(mutex_);
  return connectionCount_;
}

std::size_t HttpTestServer::StreamedBytes() const {
  std::lock_guard lock(mutex_);
  return streamed_;
}

int HttpTestServer::TlsAttemptCount() const {
  std::lock_guard lock(mutex_);
  return tlsAttempts_;
}

int HttpTestServer::ClientsGone() const {
  std::lock_guard lock(mutex_);
  return clientsGone_;
}

bool HttpTestServer::WaitForCount(const int& counter, int count,
                                  std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return counter >= count; });
}

bool HttpTestServer::WaitForRequests(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout,
                           [&] { return static_cast<int>(requests_.size()) >= count; });
}

bool HttpTestServer::WaitForConnections(int count, std::chrono::milliseconds timeout) const {
  return WaitForCount(connectionCount_, count, timeout);
}

bool HttpTestServer::WaitForClientsGone(int count, std::chrono::milliseconds timeout) const {
  return WaitForCount(clientsGone_, count, timeout);
}

bool HttpTestServer::WaitReadable(int socket, int timeoutMs) const {
  pollfd fds[2] = {{socket, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
  int ready = poll(fds, 2, timeoutMs);
  if (ready <= 0 || (fds[1].revents & POLLIN) != 0) return false;
  return true;
}

void HttpTestServer::AcceptLoop() {
  while (true) {
    if (!WaitReadable(listenSocket_, -1)) return;
    int connection = accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::lock_guard lock(mutex_);
    if (stopping_) {
      close(connection);
      return;
    }
    ++connectionCount_;
    connections_.emplace_back([this, connection] { Serve(connection); });
    changed_.notify_all();
  }
}

void HttpTestServer::Serve(int socket) {
  std::string received;
  char buffer[4096];
  size_t headEnd = std::string::npos;
  while (headEnd == std::string::npos) {
    if (!WaitReadable(socket, 10'000)) break;
    ssize_t got = recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    received.append(buffer, static_cast<size_t>(got));
    if (static_cast<unsigned char>(received[0]) == 0x16) {  // a TLS ClientHello
      std::lock_guard lock(mutex_);
      ++tlsAttempts_;
      changed_.notify_all();
      break;
    }
    headEnd = received.find("\r\n\r\n");
  }
  if (headEnd == std::string::npos) {
    close(socket);
    return;
  }
  RawRequest request = ParseHead(received.substr(0, headEnd + 4));
  request.body = received.substr(headEnd + 4);
  size_t bodyLength = 0;
  if (std::string length = request.Header("Content-Length"); !length.empty())
    bodyLength = std::stoul(length);
  while (request.body.size() < bodyLength && WaitReadable(socket, 10'000)) {
    ssize_t got = recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    request.body.append(buffer, static_cast<size_t>(got));
  }
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  changed_.notify_all();

  RawReply reply = handler_(request);
  if (reply.delay.count() > 0) {
    std::unique_lock lock(mutex_);
    if (changed_.wait_for(lock, reply.delay, [this] { return stopping_; })) {
      lock.unlock();
      close(socket);
      return;
    }
  }
  if (reply.endlessChunkBytes > 0) {
    SendAll(socket,
            "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n");
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", reply.endlessChunkBytes);
    const std::string chunk = size + std::string(reply.endlessChunkBytes, 'x') + "\r\n";
    // A client that stops reading ends the stream once the socket's buffers are full.
    timeval wait{2, 0};
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    while (SendAll(socket, chunk)) {
      std::lock_guard lock(mutex_);
      streamed_ += reply.endlessChunkBytes;
      if (stopping_) break;
    }
    close(socket);
    return;
  }
  if (reply.holdUntilClientLeaves) {
    if (reply.raw) SendAll(socket, *reply.raw);
    // The client's leaving shows as the socket becoming readable with nothing to read.
    while (WaitReadable(socket, -1)) {
      if (recv(socket, buffer, sizeof buffer, 0) <= 0) {
        std::lock_guard lock(mutex_);
        ++clientsGone_;
        changed_.notify_all();
        break;
      }
    }
    close(socket);
    return;
  }
  SendAll(socket, BuildReply(reply));
  shutdown(socket, SHUT_WR);
  close(socket);
}

}  // namespace brisca::test
