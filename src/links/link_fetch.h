#pragma once
// The one request a link check makes: a GET of the share address, redirects followed only
// while they stay on the address's host.
#include <functional>
#include <string>
#include <string_view>

#include "http/proxy_route.h"

namespace brisca {

struct LinkAnswer {
  int status = 0;            // final status code; 0 for no answer or a time-out
  bool timedOut = false;     // the fetch gave up waiting
  std::string body;          // the final page as GBK
  std::string finalAddress;  // the address the final answer came from
};

// Performs the check's request for `address`. Called on the checker's threads, several at
// once: it must be thread-safe and end within its own time-out.
using LinkFetch = std::function<LinkAnswer(const std::string& address)>;

struct LinkFetchOptions {
  int timeoutSeconds = 20;  // for each request
  ProxyRoute proxy;         // direct unless it names a proxy
};

// WebFetch with its own redirect following turned off: each hop's status is read from the
// response head, and a redirect is followed (up to kMaxRedirects) only when its target names
// its host plainly and is on the same host as the address asked for, on the same port or,
// from a scheme's default port, on the default port of its own scheme (a drive commonly sends
// http to https). The body is turned into GBK unless the head names a GBK-family charset.
// Once `abandonWhen` (when given) is true, the request in flight (or a hop after it) is given
// up at once: no answer, status 0. For a stopped run; a cheap, thread-safe read.
LinkFetch WebLinkFetch(LinkFetchOptions options = {}, std::function<bool()> abandonWhen = {});

// Whether a check of `address` follows a redirect to the absolute address `next`: the rule
// WebLinkFetch applies to every hop.
bool FollowsRedirect(std::string_view address, std::string_view next);

// The code on the status line of a raw response head ("HTTP/1.1 404 Not Found" -> 404),
// 0 when there is none.
int StatusOfHead(std::string_view head);

}  // namespace brisca
