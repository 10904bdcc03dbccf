#include "faults/fault_upstream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "faults/fault_pages.h"

namespace brisca::faults {

namespace {

constexpr int kIoTimeoutMs = 10'000;  // a site that says nothing this long is gone

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

bool Readable(int socket, int timeoutMs) {
  pollfd fd{socket, POLLIN, 0};
  return ::poll(&fd, 1, timeoutMs) > 0;
}

int ConnectLoopback(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

bool SendBlocking(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

UpstreamReply BadGateway() {
  UpstreamReply reply;
  reply.status = 502;
  reply.reason = "Bad Gateway";
  reply.body = ErrorPage(502, "Bad Gateway");
  return reply;
}

// One plain HTTP/1.1 exchange with a loopback site ("Connection: close": the answer ends
// where the connection does).
UpstreamReply Forward(const std::string& hostPort, const FaultRequest& request) {
  const std::size_t colon = hostPort.rfind(':');
  const int port = std::atoi(hostPort.c_str() + (colon == std::string::npos ? 0 : colon + 1));
  const int s = ConnectLoopback(port);
  if (s < 0) return BadGateway();

  std::string head = request.method + " " + request.target + " HTTP/1.1\r\nHost: " + hostPort +
                     "\r\nConnection: close\r\n";
  for (const auto& [name, value] : request.headers) {
    if (SameHeaderName(name, "Host") || SameHeaderName(name, "Connection") ||
        SameHeaderName(name, "Content-Length") || SameHeaderName(name, "Accept-Encoding"))
      continue;
    head += name + ": " + value + "\r\n";
  }
  head += "\r\n";
  std::string bytes;
  if (SendBlocking(s, head)) {
    char buffer[64 * 1024];
    while (Readable(s, kIoTimeoutMs)) {
      const ssize_t got = ::recv(s, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(s);

  const std::size_t headEnd = bytes.find("\r\n\r\n");
  if (bytes.rfind("HTTP/1.", 0) != 0 || headEnd == std::string::npos) return BadGateway();
  UpstreamReply reply;
  const std::size_t lineEnd = bytes.find("\r\n");
  const std::string_view statusLine = std::string_view(bytes).substr(0, lineEnd);
  const std::size_t codeAt = statusLine.find(' ');
  reply.status = std::atoi(std::string(statusLine.substr(codeAt + 1, 3)).c_str());
  reply.reason = codeAt + 5 <= statusLine.size() ? std::string(statusLine.substr(codeAt + 5)) : "";
  std::size_t length = bytes.size() - headEnd - 4;
  for (auto& [name, value] : ParseHeaderLines(std::string_view(bytes).substr(0, headEnd + 2))) {
    if (SameHeaderName(name, "Content-Length")) {
      length = std::min<std::size_t>(length, std::strtoull(value.c_str(), nullptr, 10));
    } else if (!SameHeaderName(name, "Connection") && !SameHeaderName(name, "Transfer-Encoding") &&
               !SameHeaderName(name, "Keep-Alive")) {
      reply.headers.emplace_back(std::move(name), std::move(value));
    }
  }
  reply.body = bytes.substr(headEnd + 4, length);
  return reply;
}

}  // namespace

bool SameHeaderName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

HeaderLines ParseHeaderLines(std::string_view head) {
  HeaderLines headers;
  std::size_t start = head.find("\r\n");
  while (start != std::string_view::npos && start + 2 < head.size()) {
    start += 2;
    const std::size_t end = head.find("\r\n", start);
    const std::string_view line = head.substr(start, end - start);
    start = end;
    const std::size_t colon = line.find(':');
    if (line.empty() || colon == std::string_view::npos) continue;
    headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                         std::string(Trim(line.substr(colon + 1))));
  }
  return headers;
}

std::string FaultRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (SameHeaderName(key, name)) return value;
  return {};
}

Upstream ProxyTo(std::string hostPort) {
  return [hostPort = std::move(hostPort)](const FaultRequest& request) {
    return Forward(hostPort, request);
  };
}

Upstream FixedReply(UpstreamReply reply) {
  return [reply = std::move(reply)](const FaultRequest&) { return reply; };
}

}  // namespace brisca::faults
