#pragma once
// A web site on 127.0.0.1 for the tests: cpp-httplib on an ephemeral port, answering every
// request through one router function, recording every request in arrival order, with an
// optional delay per response and two hooks for tests that need to act at a given request.
// The site emulators are built on it; it is usable on its own for any loopback site.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brisca::testkit {

// One request as the site received it.
struct SiteRequest {
  int index = 0;       // 0-based order of arrival at this site
  std::string method;  // "GET", "POST" ...
  std::string target;  // path and query exactly as sent (percent escapes not decoded)
  std::string path;    // `target` up to its first "?"
  std::string query;   // `target` after its first "?" (empty when there is none)
  std::vector<std::pair<std::string, std::string>> headers;  // sorted by name
  std::string body;
  int clientPort = 0;  // the client's side of the connection: equal ports, one connection

  // The first value of header `name` (case-insensitive), empty when absent.
  std::string Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
};

// What the site sends back.
struct SiteReply {
  int status = 200;
  std::string body;  // bytes as sent
  std::string contentType = "text/html; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;  // extra lines, e.g. Location

  static SiteReply Html(std::string body, std::string contentType = "text/html; charset=utf-8");
  static SiteReply Redirect(std::string location, int status = 302);
  static SiteReply NotFound();
};

class LoopbackSite {
 public:
  using Router = std::function<SiteReply(const SiteRequest&)>;

  // Starts listening before it returns; the router is called on the server's threads.
  explicit LoopbackSite(Router router);
  ~LoopbackSite();  // stops the server and waits for it
  LoopbackSite(const LoopbackSite&) = delete;
  LoopbackSite& operator=(const LoopbackSite&) = delete;

  int Port() const;
  // "127.0.0.1:<port>": the value for a BRISCA_*_HOST variable.
  std::string HostPort() const;
  // "http://127.0.0.1:<port>"
  std::string Origin() const;

  // Everything received so far, in order of arrival. ClearRequests also resets DelaySpent.
  std::vector<SiteRequest> Requests() const;
  // The targets (path and query) received so far, in order.
  std::vector<std::string> Targets() const;
  int RequestCount() const;
  void ClearRequests();

  // Every response is held back this long before it is sent (0 = none, the default).
  void SetDelay(std::chrono::milliseconds delay);
  // The time responses were really held back so far (a sleep may overshoot its delay).
  std::chrono::nanoseconds DelaySpent() const;

  // Called on the server's thread as each request arrives, after it is recorded and before
  // it is answered: e.g. press Stop while the third page is being fetched.
  void SetRequestHook(std::function<void(const SiteRequest&)> hook);
  // Answers in place of the router when it returns a reply (fault tests: a 500 page, a
  // page without markers, garbage ...).
  void SetOverride(std::function<std::optional<SiteReply>(const SiteRequest&)> override);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Sets an environment variable for the rest of the process (the hosts' overrides). Call it
// before a run starts, never while one reads the variable.
void SetEnvironment(const char* name, const std::string& value);

}  // namespace brisca::testkit
