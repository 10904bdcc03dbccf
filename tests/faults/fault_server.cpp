/*
 * Runs a small HTTP server on the loopback address that spoils its answers in one chosen way.
 * AcceptLoop() has its own thread and starts another for each connection; there Serve() reads one
 * request, records it and lets Answer() act out the fault, with the real page, where one is
 * needed, coming from the upstream_ callback. The counters and recorded requests are shared under
 * mutex_, and changed_ wakes tests that wait for them. A byte in the wake pipe ends the waits in
 * poll(), which lets the destructor join the threads.
 */
#include "faults/fault_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "faults/fault_pages.h"

namespace brisca::faults {

namespace {

constexpr int kIoTimeoutMs = 10'000;  // a peer that says nothing this long is gone
// Checked before each read, so the head can pass this limit by at most one buffer of 16 KB.
constexpr std::size_t kMaxHead = 256 * 1024;

// Reads from `socket` until `bytes` holds a whole head ("\r\n\r\n"); false when the peer
// leaves or says nothing for too long. `wait` blocks until readable (false = give up).
template <typename Wait>
bool ReadHead(int socket, std::string& bytes, std::size_t& headEnd, Wait wait) {
  char buffer[16 * 1024];
  // Searches from the start after each read, so a blank line split between two reads is still
  // found.
  while ((headEnd = bytes.find("\r\n\r\n")) == std::string::npos) {
    if (bytes.size() > kMaxHead || !wait()) return false;
    const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  // Moves past the blank line, so the head handed on includes its own end.
  headEnd += 4;
  return true;
}

// Status line and header lines, ending before Content-Length (the caller adds its own).
std::string StatusAndHeaders(const UpstreamReply& reply, std::string_view extraLines = {}) {
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
  // The extra lines go in front of the reply's own headers, so a client has to get through the
  // padding before it meets them.
  head.append(extraLines);
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  return head;
}

// The length is a parameter of its own because some faults announce more than they send.
// "Connection: close" fits Serve(), which answers one request and then closes.
std::string Head(const UpstreamReply& reply, std::size_t contentLength,
                 std::string_view extraLines = {}) {
  return StatusAndHeaders(reply, extraLines) + "Content-Length: " + std::to_string(contentLength) +
         "\r\nConnection: close\r\n\r\n";
}

UpstreamReply ErrorReply(int status, std::string reason) {
  UpstreamReply reply;
  reply.status = status;
  // The page has to be built before the next line moves `reason` away.
  reply.body = ErrorPage(status, reason);
  reply.reason = std::move(reason);
  reply.headers.emplace_back("Content-Type", "text/html");
  return reply;
}

UpstreamReply RedirectReply(std::string location) {
  UpstreamReply reply;
  reply.status = 302;
  reply.reason = "Found";
  reply.headers.emplace_back("Location", std::move(location));
  reply.headers.emplace_back("Content-Type", "text/html");
  reply.body = RedirectPage();
  return reply;
}

// Built on first use and then shared: the 20 MB are made once, and C++ lets only one connection
// thread run the initialization while others wait.
const std::string& HugeFiller() {
  static const std::string filler = Filler(kHugeBodyFillerBytes);
  return filler;
}

// Waits until the peer's kernel has every byte sent so far, so that a reset cannot throw
// away data still on its way: what arrived before the reset is what the test expects.
void WaitUntilSent(int socket) {
  // Gives up after 2000 rounds of 1 ms, about two seconds, so a peer that stops acknowledging
  // cannot hold the thread for good.
  for (int i = 0; i < 2000; ++i) {
    int queued = 0;
    // SIOCOUTQ gives the bytes not yet acknowledged by the peer; 0 means that all have arrived. A
    // failing call ends the wait too.
    if (::ioctl(socket, SIOCOUTQ, &queued) != 0 || queued == 0) return;
    ::usleep(1000);
  }
}

}  // namespace

// Leaves out Fault::None, which passes the upstream page on whole, so a test that loops over this
// list meets real faults only.
const std::vector<Fault>& AllFaults() {
  static const std::vector<Fault> faults = {
      Fault::HangBeforeHeaders, Fault::HangAfterHeaders,   Fault::ResetMidBody,
      Fault::TruncatedBody,     Fault::HugeBody,           Fault::HugeHeaderBlock,
      Fault::RedirectLoop,      Fault::RedirectToFtp,      Fault::RedirectToFile,
      Fault::InvalidUtf8,       Fault::BinaryGarbage,      Fault::GarbageResponse,
      Fault::Forbidden403,      Fault::TooManyRequests429, Fault::InternalError500,
  };
  return faults;
}

// There is no default case, so a compiler that checks switches over enums can point out an
// enumerator without a name; the "?" at the end serves values outside the enum.
std::string FaultName(Fault fault) {
  switch (fault) {
    case Fault::None:
      return "None";
    case Fault::HangBeforeHeaders:
      return "HangBeforeHeaders";
    case Fault::HangAfterHeaders:
      return "HangAfterHeaders";
    case Fault::ResetMidBody:
      return "ResetMidBody";
    case Fault::TruncatedBody:
      return "TruncatedBody";
    case Fault::HugeBody:
      return "HugeBody";
    case Fault::HugeHeaderBlock:
      return "HugeHeaderBlock";
    case Fault::RedirectLoop:
      return "RedirectLoop";
    case Fault::RedirectToFtp:
      return "RedirectToFtp";
    case Fault::RedirectToFile:
      return "RedirectToFile";
    case Fault::InvalidUtf8:
      return "InvalidUtf8";
    case Fault::BinaryGarbage:
      return "BinaryGarbage";
    case Fault::GarbageResponse:
      return "GarbageResponse";
    case Fault::Forbidden403:
      return "Forbidden403";
    case Fault::TooManyRequests429:
      return "TooManyRequests429";
    case Fault::InternalError500:
      return "InternalError500";
  }
  return "?";
}

// These are the faults for which Answer() calls Hold(); a new one that hangs has to be added here
// as well.
bool FaultHangs(Fault fault) {
  return fault == Fault::HangBeforeHeaders || fault == Fault::HangAfterHeaders;
}

// True where the lines of the upstream page all go out, even if the answer then breaks off or has
// other bytes around them. HangAfterHeaders asks the upstream too but sends only the head, so it
// is not among them.
bool FaultDeliversPage(Fault fault) {
  switch (fault) {
    case Fault::None:
    case Fault::ResetMidBody:
    case Fault::TruncatedBody:
    case Fault::HugeBody:
    case Fault::HugeHeaderBlock:
    case Fault::InvalidUtf8:
      return true;
    default:
      return false;
  }
}

FaultServer::FaultServer(Fault fault, Upstream upstream)
    : fault_(fault), upstream_(std::move(upstream)) {
  if (::pipe2(wakePipe_, O_CLOEXEC) != 0) std::abort();
  listenSocket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays 0, which has the kernel pick a free one; getsockname() below then reads back
  // which it was. Servers in parallel tests thus do not compete for a port.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listenSocket_ < 0 ||
      ::bind(listenSocket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenSocket_, 64) != 0 ||
      ::getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    std::abort();  // a fault test without its server cannot mean anything
  port_ = ntohs(address.sin_port);
  // Started last, because the thread uses the listening socket and the wake pipe at once.
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

FaultServer::~FaultServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  const char wake = 'x';
  // The byte is never read back, so the pipe stays readable and this single write wakes the accept
  // loop and each connection thread, however many there are.
  [[maybe_unused]] const ssize_t ignored = ::write(wakePipe_[1], &wake, 1);
  // Has to come first: the accept loop is what adds to connections_, which is then walked without
  // the lock. Holding mutex_ during the joins would block connection threads that still need it.
  // The descriptors are closed last, since the threads poll them until they end.
  acceptThread_.join();
  // No new connection threads once the accept loop has ended.
  for (std::thread& connection : connections_) connection.join();
  ::close(listenSocket_);
  ::close(wakePipe_[0]);
  ::close(wakePipe_[1]);
}

std::string FaultServer::HostPort() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::string FaultServer::Url(std::string_view path) const {
  return "http://" + HostPort() + std::string(path);
}

std::vector<FaultRequest> FaultServer::Requests() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, as connection threads may go on adding requests.
  return requests_;
}

int FaultServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(requests_.size());
}

int FaultServer::ConnectionCount() const {
  std::lock_guard lock(mutex_);
  return connectionCount_;
}

int FaultServer::HeldConnections() const {
  std::lock_guard lock(mutex_);
  return held_;
}

int FaultServer::ClientsGone() const {
  std::lock_guard lock(mutex_);
  return clientsGone_;
}

bool FaultServer::WaitForClientsGone(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // changed_ is also notified for new requests, so the count is tested again at each wake-up; the
  // result is false if it is still too low when the time is up.
  return changed_.wait_for(lock, timeout, [&] { return clientsGone_ >= count; });
}

// False on a timeout, on a poll error and when the server is stopping, even if the socket is ready
// as well. A timeout of -1 waits without limit.
bool FaultServer::WaitFor(int socket, short events, int timeoutMs) const {
  pollfd fds[2] = {{socket, events, 0}, {wakePipe_[0], POLLIN, 0}};
  if (::poll(fds, 2, timeoutMs) <= 0) return false;
  return fds[1].revents == 0;  // the wake pipe only ever speaks when the server stops
}

bool FaultServer::SendAll(int socket, std::string_view bytes) const {
  while (!bytes.empty()) {
    if (!WaitFor(socket, POLLOUT, kIoTimeoutMs)) return false;
    // MSG_DONTWAIT keeps the thread from blocking in send(), where the wake pipe could not reach
    // it; MSG_NOSIGNAL turns a broken connection into an error instead of a SIGPIPE that would end
    // the test program. A partial send is taken off the front and the loop goes on with the rest.
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (sent <= 0) return false;  // the client has gone
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

void FaultServer::AcceptLoop() {
  while (true) {
    pollfd fds[2] = {{listenSocket_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before accepting, so a stopping server takes no further client even if one is
    // waiting.
    if (fds[1].revents != 0) return;
    const int client = ::accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // Covers the counter and the list together. The new thread may start at once but waits at its
    // own first use of mutex_. Finished threads stay in the list until the destructor joins them.
    std::lock_guard lock(mutex_);
    ++connectionCount_;
    connections_.emplace_back([this, client] { Serve(client); });
  }
}

// A connection whose head never completes is closed without a record, so ConnectionCount() can be
// higher than RequestCount().
void FaultServer::Serve(int socket) {
  std::string bytes;
  std::size_t headEnd = 0;
  if (ReadHead(socket, bytes, headEnd, [&] { return WaitFor(socket, POLLIN, kIoTimeoutMs); })) {
    FaultRequest request;
    const std::string_view head(bytes.data(), headEnd);
    const std::string_view line = head.substr(0, head.find("\r\n"));
    const std::size_t space = line.find(' ');
    const std::size_t second = line.find(' ', space + 1);
    request.method = std::string(line.substr(0, space));
    // For "GET /s?q=a HTTP/1.1" the spaces are at 3 and 10, so the target is the 10 - 3 - 1 = 6
    // characters from position 4: "/s?q=a".
    request.target = std::string(line.substr(space + 1, second - space - 1));
    request.headers = ParseHeaderLines(head);
    {
      std::lock_guard lock(mutex_);
      // Recorded before the answer goes out, so a client that has its answer can rely on finding
      // the request in the list.
      requests_.push_back(request);
    }
    changed_.notify_all();
    Answer(socket, request);
  }
  ::close(socket);
}

// Keeps the connection open without sending anything more until the client leaves or the server
// stops. held_ only goes up, so it counts the connections ever held, not those held now.
void FaultServer::Hold(int socket) {
  {
    std::lock_guard lock(mutex_);
    ++held_;
  }
  char buffer[4096];
  // A stopping server ends this loop as well, and then the client is not counted as gone.
  while (WaitFor(socket, POLLIN | POLLRDHUP, -1)) {
    const ssize_t got = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
    // Whatever the client still sends is read and dropped. A result of 0, or an error other than
    // "nothing there yet", means that it has left.
    if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) continue;
    {
      std::lock_guard lock(mutex_);
      ++clientsGone_;
    }
    changed_.notify_all();
    return;
  }
}

void FaultServer::Answer(int socket, const FaultRequest& request) {
  switch (fault_) {
    case Fault::None: {
      const UpstreamReply reply = upstream_(request);
      SendAll(socket, Head(reply, reply.body.size()) + reply.body);
      return;
    }
    case Fault::HangBeforeHeaders:
      Hold(socket);
      return;
    case Fault::HangAfterHeaders: {
      // Announces more than the page, so that an answer without a body (a redirect) hangs too.
      const UpstreamReply reply = upstream_(request);
      // Only the head goes out. For an empty body it still announces the 4096 bytes of CutTail(),
      // so the client keeps waiting for them.
      if (SendAll(socket, Head(reply, reply.body.size() + CutTail().size()))) Hold(socket);
      return;
    }
    case Fault::ResetMidBody:
    case Fault::TruncatedBody: {
      const UpstreamReply reply = upstream_(request);
      // Announces two tails but sends one, so the answer ends 4096 bytes short: a page of 1000
      // bytes is announced as 9192 and 5096 arrive.
      const std::size_t announced = reply.body.size() + 2 * CutTail().size();
      if (!SendAll(socket, Head(reply, announced) + reply.body + CutTail())) return;
      if (fault_ == Fault::ResetMidBody) {
        WaitUntilSent(socket);
        // Takes effect when Serve() closes the socket. Without it the client sees an ordinary end
        // of the connection, which is the truncated case.
        const linger reset{1, 0};  // close() then sends RST instead of FIN
        ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      }
      return;
    }
    case Fault::HugeBody: {
      const UpstreamReply reply = upstream_(request);
      const std::string& filler = HugeFiller();
      // The page follows the filler, so a client finds it only after reading past 20 MB. Each step
      // needs the one before it, so a client that leaves early ends the sending.
      if (SendAll(socket, Head(reply, filler.size() + reply.body.size())) &&
          SendAll(socket, filler))
        SendAll(socket, reply.body);
      return;
    }
    case Fault::HugeHeaderBlock: {
      const UpstreamReply reply = upstream_(request);
      SendAll(socket, Head(reply, reply.body.size(), PaddingHeaderLines(kHugeHeaderPaddingBytes)) +
                          reply.body);
      return;
    }
    case Fault::RedirectLoop:
    case Fault::RedirectToFtp:
    case Fault::RedirectToFile: {
      // The loop sends the client back to the target it just asked for, so each redirect it
      // follows arrives as another request; the other two lead out of HTTP. None of the three asks
      // the upstream.
      const std::string location = fault_ == Fault::RedirectLoop ? request.target
                                   : fault_ == Fault::RedirectToFtp
                                       ? "ftp://" + HostPort() + "/pub/page.html"
                                       : std::string("file:///etc/passwd");
      const UpstreamReply reply = RedirectReply(location);
      SendAll(socket, Head(reply, reply.body.size()) + reply.body);
      return;
    }
    case Fault::InvalidUtf8: {
      UpstreamReply reply = upstream_(request);
      // Changed before Head() takes the size, so the announced length matches and the bad bytes
      // are the only fault.
      reply.body = WithInvalidUtf8(reply.body);
      SendAll(socket, Head(reply, reply.body.size()) + reply.body);
      return;
    }
    case Fault::BinaryGarbage: {
      UpstreamReply reply;
      reply.headers.emplace_back("Content-Type", "application/octet-stream");
      // The fixed seed gives the same bytes on each call, so a test can build its expectation by
      // calling GarbageBytes() with the same arguments.
      reply.body = GarbageBytes(64 * 1024, 8);
      SendAll(socket, Head(reply, reply.body.size()) + reply.body);
      return;
    }
    case Fault::GarbageResponse:
      // Sent without Head(), so the garbage stands where the status line belongs, unlike
      // BinaryGarbage, which is a well-formed answer around a garbage body.
      SendAll(socket, GarbageBytes(4096, 9));
      return;
    case Fault::Forbidden403:
    case Fault::TooManyRequests429:
    case Fault::InternalError500: {
      UpstreamReply reply = fault_ == Fault::Forbidden403 ? ErrorReply(403, "Forbidden")
                            : fault_ == Fault::TooManyRequests429
                                ? ErrorReply(429, "Too Many Requests")
                                : ErrorReply(500, "Internal Server Error");
      // Retry-After counts in seconds, so this asks the client to stay away for an hour.
      if (fault_ == Fault::TooManyRequests429) reply.headers.emplace_back("Retry-After", "3600");
      SendAll(socket, Head(reply, reply.body.size()) + reply.body);
      return;
    }
  }
}

}  // namespace brisca::faults
