#include "http/url_parts.h"

#include <cstdint>
#include <limits>

#include "text/encodings.h"
#include "text/text_search.h"

namespace brisca {

namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    if (lower(static_cast<unsigned char>(text[i])) != lower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

// A-Z folded; the second byte of a double-byte character is left alone.
std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    auto byte = static_cast<unsigned char>(out[i]);
    if (byte >= 0x80) {
      ++i;
    } else if (byte >= 'A' && byte <= 'Z') {
      out[i] = static_cast<char>(byte + ('a' - 'A'));
    }
  }
  return out;
}

// Text before the first `marker`, or all of it.
std::string_view CutBefore(std::string_view text, std::string_view marker) {
  int position = FindText(text, marker);
  return position < 1 ? text : text.substr(0, static_cast<size_t>(position - 1));
}

// The number at the start of `text` truncated to an integer (blanks and a sign allowed);
// 0 when there is none. Very large numbers stop at the int range.
int LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
  }
  return static_cast<int>(negative ? -value : value);
}

// The number after the authority's first ":", or `absent` without one.
int AuthorityPort(std::string_view authority, int absent) {
  int colon = FindText(authority, ":");
  if (colon < 1) return absent;
  return LeadingNumber(authority.substr(static_cast<size_t>(colon)));
}

// Authority = the text after `skip` bytes up to the first "/" from there on.
std::string_view AuthorityAfter(std::string_view url, size_t skip) {
  std::string_view rest = url.substr(skip);
  return CutBefore(rest, "/");
}

}  // namespace

std::string UrlHost(std::string_view url) {
  std::string host = ReplaceText(ReplaceText(url, kHttps, ""), kHttp, "");
  std::string_view view = CutBefore(host, "/");
  view = CutBefore(view, ":");
  return LowerAscii(view);
}

std::string UrlPath(std::string_view url) {
  int hostPosition = FindText(url, UrlHost(url), 1, true);
  int slash = FindText(url, "/", hostPosition);
  if (slash < 1) return "/";
  return std::string(url.substr(static_cast<size_t>(slash - 1)));
}

int UrlPort(std::string_view url) {
  std::string_view authority =
      StartsWithIgnoringCase(url, kHttp) ? AuthorityAfter(url, kHttp.size()) : CutBefore(url, "/");
  return AuthorityPort(authority, 80);
}

bool IsHttpsUrl(std::string_view url) {
  return StartsWithIgnoringCase(url, kHttps);
}

int RequestPort(std::string_view url) {
  const bool https = IsHttpsUrl(url);
  const int defaultPort = https ? 443 : 80;
  // An HTTPS address keeps the port written in it; UrlPort cannot see past "https:".
  int port = https ? AuthorityPort(AuthorityAfter(url, kHttps.size()), defaultPort) : UrlPort(url);
  if (port == 0) return defaultPort;  // no number after the ":" means the default, as before
  if (port < 0 || port > 65535) return -1;
  return port;
}

bool AddMissingScheme(std::string& url) {
  std::string_view view = url;
  if (view.substr(0, kHttp.size()) == kHttp || view.substr(0, kHttps.size()) == kHttps)
    return false;
  url.insert(0, kHttp);
  return true;
}

bool IsReservedInvalidHost(std::string_view host) {
  while (!host.empty() && host.back() == '.') host.remove_suffix(1);
  constexpr std::string_view kName = "invalid";
  if (host.size() < kName.size()) return false;
  const std::string_view last = host.substr(host.size() - kName.size());
  if (FindText(last, kName, 1, true) != 1) return false;
  return host.size() == kName.size() || host[host.size() - kName.size() - 1] == '.';
}

bool IsPlainHostName(std::string_view host) {
  if (host.empty()) return false;
  for (char c : host) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string CleanRequestTarget(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (byte == '\r' || byte == '\n') continue;
    if (byte <= 0x20 || byte == 0x7F) {
      AppendPercentEscape(out, byte);
    } else {
      out += c;
    }
  }
  return out;
}

RequestAddress AddressOf(std::string_view url) {
  RequestAddress address;
  address.https = IsHttpsUrl(url);
  address.host = UrlHost(url);
  address.port = RequestPort(url);
  address.target = CleanRequestTarget(UrlPath(url));
  address.valid = IsPlainHostName(address.host) && address.port > 0;
  return address;
}

std::string AbsoluteAddress(const RequestAddress& address) {
  return (address.https ? "https://" : "http://") + address.host + ":" +
         std::to_string(address.port) + address.target;
}

std::string ProxyRequestTarget(const RequestAddress& address) {
  std::string target = "http://" + address.host;
  if (address.port != 80) target += ":" + std::to_string(address.port);
  return target + address.target;
}

bool SameOrigin(const RequestAddress& a, const RequestAddress& b) {
  return a.https == b.https && a.host == b.host && a.port == b.port;
}

}  // namespace brisca
