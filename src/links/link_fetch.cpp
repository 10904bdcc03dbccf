#include "links/link_fetch.h"

#include <optional>
#include <utility>

#include "http/header_block.h"
#include "http/redirects.h"
#include "http/web_fetch.h"
#include "links/http_address.h"
#include "text/encodings.h"
#include "text/text_search.h"

namespace brisca {

namespace {

// A page the head says is in GBK (or one of its family) is already in the program's code
// page; anything else is taken as UTF-8, which is what the drives serve.
bool HeadSaysGbk(std::string_view head) {
  size_t start = 0;
  while (start < head.size()) {
    const std::string line = AsciiLower(NextLine(head, start));
    if (!line.starts_with("content-type:")) continue;
    for (std::string_view charset : {"charset=gbk", "charset=gb2312", "charset=gb18030"}) {
      if (line.find(charset) != std::string::npos) return true;
    }
  }
  return false;
}

// The host[:port] a check of `address` stays on: its host, and its port unless that is the
// scheme's default, so that a redirect is followed to the addresses LinkSiteFor would find
// on the same site (http on 80 to https on 443 included) and nowhere else.
std::optional<std::string> CheckedHostOf(std::string_view address) {
  const std::optional<Address> parts = ParseHttpAddress(address);
  if (!parts || !parts->NamesHostPlainly()) return std::nullopt;
  if (parts->port == DefaultPort(parts->scheme)) return parts->host;
  return parts->host + ":" + std::to_string(parts->port);
}

bool StaysOn(std::string_view next, const std::string& checkedHost) {
  const std::optional<Address> parts = ParseHttpAddress(next);
  return parts && parts->NamesHostPlainly() && IsOnHost(*parts, checkedHost);
}

LinkAnswer FetchLink(const std::string& address, const LinkFetchOptions& options,
                     const std::function<bool()>& abandonWhen) {
  LinkAnswer answer;
  const std::optional<std::string> host = CheckedHostOf(address);
  std::string url(AddressText(address));
  for (int redirects = 0;; ++redirects) {
    std::string head;
    FetchOptions fetch;
    fetch.timeoutSeconds = options.timeoutSeconds;
    fetch.proxy = options.proxy;
    fetch.followRedirects = false;
    fetch.responseHeaders = &head;
    fetch.abandonWhen = abandonWhen;
    std::string body = WebFetch(url, fetch);
    answer.finalAddress = url;
    answer.status = StatusOfHead(head);
    answer.timedOut = answer.status == 0 && body == FetchTimeoutMessage();
    if (answer.status == 0) return answer;
    answer.body = HeadSaysGbk(head) ? std::move(body) : Utf8ToAnsi(TextPart(body));
    if (!IsFollowedRedirect(answer.status) || redirects == kMaxRedirects) return answer;
    std::optional<std::string> next = ResolveRedirect(url, LocationOf(head));
    if (!next || !host || !StaysOn(*next, *host)) return answer;
    url = std::move(*next);
  }
}

}  // namespace

bool FollowsRedirect(std::string_view address, std::string_view next) {
  const std::optional<std::string> host = CheckedHostOf(address);
  return host && StaysOn(next, *host);
}

int StatusOfHead(std::string_view head) {
  if (!head.starts_with("HTTP/")) return 0;
  const size_t space = head.find(' ');
  if (space == std::string_view::npos || head.size() < space + 4) return 0;
  int status = 0;
  for (char c : head.substr(space + 1, 3)) {
    if (c < '0' || c > '9') return 0;
    status = status * 10 + (c - '0');
  }
  return status;
}

LinkFetch WebLinkFetch(LinkFetchOptions options, std::function<bool()> abandonWhen) {
  return [options = std::move(options), abandonWhen = std::move(abandonWhen)](
             const std::string& address) { return FetchLink(address, options, abandonWhen); };
}

}  // namespace brisca
