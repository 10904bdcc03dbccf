#pragma once
// The typed fetch the runs use: a request with its method and decoding as enums, and a result
// that carries what went wrong as a value (FetchReport::failure) instead of a text in the
// body. WebFetch (web_fetch.h) is the older form on top of it, for its direct callers.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/fetch_report.h"
#include "http/header_field.h"
#include "http/proxy_route.h"

namespace brisca {

// The longest body a fetch keeps unless asked otherwise (FetchRequest::maxBodyBytes).
constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{32} << 20;

enum class FetchMethod { Get, Post };
// "GET" or "POST".
std::string_view FetchMethodName(FetchMethod method);

// How the body is handed back.
enum class BodyDecoding { Raw, Utf8ToGbk, Big5ToSimplifiedGbk };

struct FetchRequest {
  // The address; one without "http://" or "https://" gets "http://" in front.
  std::string url;
  FetchMethod method = FetchMethod::Get;
  ProxyRoute proxy;  // direct unless it names a proxy
  // Raw header lines, each ending CR LF (the user-agent override, "RefererNo"); never text
  // from a page, which goes in as `headers`.
  std::string headerLines;
  std::vector<HeaderField> headers;  // name and value each; joined after headerLines
  std::string postData;              // request body for POST
  std::string cookies;               // cookie text sent as the Cookie line
  bool followRedirects = true;
  BodyDecoding decoding = BodyDecoding::Raw;
  // A longer body (announced or received, chunked or not) ends the request with
  // FetchFailure::kTooLarge and an empty body; no more than this is ever held.
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
};

// How long the caller waits, and when it gives up.
struct FetchControl {
  std::optional<int> timeoutSeconds;  // omitted = 60
  // Read between the waits (every 50 ms at most): once true the request is given up at once,
  // as after a time-out, with the failure "other". A cheap, thread-safe read (an atomic).
  std::function<bool()> abandonWhen;
  // The body comes back as it was received, FetchResult::undecoded naming the decoding still
  // to do (DecodeBody): a caller may act on a complete answer (send its next request) before
  // the answer is converted.
  bool leaveUndecoded = false;
};

struct FetchResult {
  std::string body;         // decoded as asked; empty when nothing (or no answer) arrived
  std::string headerBlock;  // raw header block of the final response
  std::string cookies;      // "name=value;" pairs set by the response
  // What the call did; `failure` says why nothing arrived: kTimeOut after the caller's
  // time-out, kOther for an address that cannot be asked or a request given up.
  FetchReport report;
  // The request was made and its thread handed the result over (an answer, or the request's
  // own failure); false when it could not be made or the caller gave it up.
  bool completed = false;
  // The caller's time-out passed before the request thread ended (report.failure kTimeOut;
  // a connection's own time-out sets only the failure).
  bool waitedOut = false;
  // The request's decoding not yet done on `body` (FetchControl::leaveUndecoded); Raw when the
  // body is as asked.
  BodyDecoding undecoded = BodyDecoding::Raw;
};

// Does the decoding `result` still lacks; the body is then as its request asked.
void DecodeBody(FetchResult& result);

// A result that holds only `body`: a page a test or a fuzzer puts in place of an answer.
inline FetchResult BodyOnly(std::string body) {
  FetchResult result;
  result.body = std::move(body);
  return result;
}

// The address a fetch of `url` asks for: "http://" in front of one without a scheme; a blank
// address as it is (nothing is asked for it).
std::string AddressAsAsked(std::string url);

// Blocking GET/POST, on a request thread, waiting in short slices and calling the message
// hook between them.
FetchResult Fetch(FetchRequest request, const FetchControl& control = {});

}  // namespace brisca
