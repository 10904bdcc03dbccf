#pragma once
// A web server on 127.0.0.1 that answers every request with one fault: it hangs, resets the
// connection, cuts the body short, sends far too much, redirects for ever or to another
// scheme, sends malformed text, garbage or an error status. The faults that still carry a
// page take it from an upstream (usually one of the site emulators, reached over loopback),
// so a source that meets a fault at any of its requests gets what that site would have
// said, broken in the fault's way.
//
// Raw POSIX sockets, one request per connection, one thread per connection: a fault must be
// able to stop in the middle of an answer, which an HTTP library does not let a handler do.
//
//   FaultServer server(Fault::ResetMidBody, ProxyTo(emulator.HostPort()));
//   std::string url = server.Url("/search?q=1");
//   WebFetch(url, options);   // the emulator's page, then a connection reset
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "faults/fault_upstream.h"

namespace brisca::faults {

enum class Fault {
  None,                // the upstream's answer as it is
  HangBeforeHeaders,   // reads the request and never answers
  HangAfterHeaders,    // sends the head (announcing a body) and never the body
  ResetMidBody,        // announces more than it sends: the page, part of a tail, then RST
  TruncatedBody,       // announces more than it sends: the page, part of a tail, then FIN
  HugeBody,            // 20 MB of filler in front of the page
  HugeHeaderBlock,     // 100 KB of header lines in front of the page's own
  RedirectLoop,        // a redirect to the same address, every time
  RedirectToFtp,       // a redirect to ftp:// on this very server
  RedirectToFile,      // a redirect to file:///etc/passwd
  InvalidUtf8,         // the page with malformed UTF-8 between its lines
  BinaryGarbage,       // status 200 and random bytes
  GarbageResponse,     // random bytes instead of any HTTP answer, then FIN
  Forbidden403,        // an error page with its status
  TooManyRequests429,  //   (and Retry-After)
  InternalError500,    //
};

// Every fault but None, in declaration order.
const std::vector<Fault>& AllFaults();
// "HangBeforeHeaders" ...
std::string FaultName(Fault fault);
// The fault never finishes its answer: only the client's time-out ends the request.
bool FaultHangs(Fault fault);
// The whole page still arrives (with more around it); otherwise the request yields nothing
// a source can use: a time-out message, an empty body, garbage or an error page.
bool FaultDeliversPage(Fault fault);

class FaultServer {
 public:
  FaultServer(Fault fault, Upstream upstream);
  ~FaultServer();  // releases held connections and joins every thread
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  Fault Kind() const { return fault_; }
  int Port() const { return port_; }
  std::string HostPort() const;                  // "127.0.0.1:<port>"
  std::string Url(std::string_view path) const;  // "http://127.0.0.1:<port>" + path

  std::vector<FaultRequest> Requests() const;  // in order of arrival
  int RequestCount() const;
  int ConnectionCount() const;  // accepted, whatever they sent
  int HeldConnections() const;  // connections a hang fault kept open
  int ClientsGone() const;      // held connections that the client closed

  bool WaitForClientsGone(int count, std::chrono::milliseconds timeout) const;

 private:
  void AcceptLoop();
  void Serve(int socket);
  void Answer(int socket, const FaultRequest& request);
  void Hold(int socket);
  // Waits until `socket` can be read (or written); false when stopping or after `timeoutMs`.
  bool WaitFor(int socket, short events, int timeoutMs) const;
  bool SendAll(int socket, std::string_view bytes) const;

  const Fault fault_;
  const Upstream upstream_;
  int listenSocket_ = -1;
  int wakePipe_[2] = {-1, -1};
  int port_ = 0;
  std::thread acceptThread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::vector<std::thread> connections_;
  std::vector<FaultRequest> requests_;
  int connectionCount_ = 0;
  int held_ = 0;
  int clientsGone_ = 0;
};

}  // namespace brisca::faults
