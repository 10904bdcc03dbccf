#pragma once
// What the fault server receives and the answers its faults start from: a request as it
// arrived, and the page the real site gives for it (usually one of the site emulators,
// reached over loopback).
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brisca::faults {

using HeaderLines = std::vector<std::pair<std::string, std::string>>;

struct FaultRequest {
  std::string method;
  std::string target;                               // path and query as sent
  HeaderLines headers;                              // in order, values trimmed
  std::string Header(std::string_view name) const;  // first value, case-insensitive
};

// An answer as the upstream gave it. Content-Length, Connection and Transfer-Encoding are
// not kept: the fault server writes its own.
struct UpstreamReply {
  int status = 200;
  std::string reason = "OK";
  HeaderLines headers;
  std::string body;
};
using Upstream = std::function<UpstreamReply(const FaultRequest&)>;

// Forwards the request (its target and header lines) to the loopback site "127.0.0.1:port"
// and hands back its answer; a 502 page when that site cannot be reached.
Upstream ProxyTo(std::string hostPort);
// Always the same answer.
Upstream FixedReply(UpstreamReply reply);

// Header names compare without regard to case.
bool SameHeaderName(std::string_view a, std::string_view b);
// The header lines of a head (the lines after its first, up to the empty one), values trimmed.
HeaderLines ParseHeaderLines(std::string_view head);

}  // namespace brisca::faults
