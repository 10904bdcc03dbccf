#include "http/address.h"

#include <curl/curl.h>

#include <charconv>
#include <memory>

namespace brisca {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct CurlText {
  char* text = nullptr;
  ~CurlText() { curl_free(text); }
};

// Reads (or, on a handle holding an address, resolves) `text`, any scheme with an authority.
bool SetUrl(CURLU* url, const std::string& text) {
  return url != nullptr &&
         curl_url_set(url, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
}

std::optional<std::string> Part(CURLU* url, CURLUPart part, unsigned flags = 0) {
  CurlText value;
  if (curl_url_get(url, part, &value.text, flags) != CURLUE_OK || value.text == nullptr) {
    return std::nullopt;
  }
  return std::string(value.text);
}

void LowerAscii(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

// The text between the "//" right after the scheme and the first "/", "?" or "#" after it:
// the authority as written; empty when the scheme is not followed by "//" (libcurl reads
// "http:/host/" too, and a "//" further on, in a query, is no authority).
std::string_view WrittenAuthority(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || text.substr(colon + 1, 2) != "//") return {};
  std::string_view rest = text.substr(colon + 3);
  return rest.substr(0, rest.find_first_of("/?#"));
}

bool HasHighByte(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

bool HasControlOrBlank(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return true;
  }
  return false;
}

// A C string for libcurl: nothing when the text holds a zero byte, which would cut it short.
std::optional<std::string> CString(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  return std::string(text);
}

}  // namespace

std::optional<Address> ParseAddress(std::string_view text) {
  const auto written = CString(text);
  if (!written || HasControlOrBlank(*written)) return std::nullopt;
  const std::string_view authority = WrittenAuthority(*written);
  if (authority.empty() || HasHighByte(authority)) return std::nullopt;
  UrlHandle url(curl_url());
  if (!SetUrl(url.get(), *written)) return std::nullopt;
  Address address;
  auto scheme = Part(url.get(), CURLUPART_SCHEME);
  auto host = Part(url.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return std::nullopt;
  address.scheme = std::move(*scheme);
  LowerAscii(address.scheme);
  address.host = std::move(*host);
  LowerAscii(address.host);
  // libcurl decodes a host written with percent escapes, but then reads the decoded text as
  // it stands, where the same text written plainly is read again: "%31%31" stays "11", and
  // "11" is 0.0.0.11 in the address the request is then made with. Such a host must read
  // the same written plainly.
  if (authority.find('%') != std::string_view::npos) {
    UrlHandle plain(curl_url());
    if (!SetUrl(plain.get(), address.scheme + "://" + address.host + "/")) return std::nullopt;
    const auto plainHost = Part(plain.get(), CURLUPART_HOST);
    if (!plainHost || *plainHost != address.host) return std::nullopt;
  }
  address.hasUserInfo = Part(url.get(), CURLUPART_USER).has_value() ||
                        Part(url.get(), CURLUPART_PASSWORD).has_value() ||
                        Part(url.get(), CURLUPART_OPTIONS).has_value();
  address.backslashInAuthority = authority.find('\\') != std::string_view::npos;
  if (Part(url.get(), CURLUPART_ZONEID)) return std::nullopt;
  const auto writtenPort = Part(url.get(), CURLUPART_PORT);
  const auto port = writtenPort ? writtenPort : Part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  address.portWritten = writtenPort.has_value();
  if (port) std::from_chars(port->data(), port->data() + port->size(), address.port);
  if (address.port <= 0 || address.port > 65535) return std::nullopt;
  address.path = Part(url.get(), CURLUPART_PATH).value_or("/");
  if (address.path.empty()) address.path = "/";
  address.query = Part(url.get(), CURLUPART_QUERY);
  address.fragment = Part(url.get(), CURLUPART_FRAGMENT);
  return address;
}

int DefaultPort(std::string_view scheme) {
  if (scheme == "http") return 80;
  if (scheme == "https") return 443;
  return 0;
}

std::optional<std::string> ResolveReference(std::string_view base, std::string_view reference) {
  const auto baseText = CString(base);
  const auto referenceText = CString(reference);
  if (!baseText || !referenceText || HasControlOrBlank(*baseText) ||
      HasControlOrBlank(*referenceText)) {
    return std::nullopt;
  }
  UrlHandle url(curl_url());
  if (!SetUrl(url.get(), *baseText) || !SetUrl(url.get(), *referenceText)) return std::nullopt;
  return Part(url.get(), CURLUPART_URL);
}

std::string ComposeAddress(const Address& address) {
  std::string text = address.scheme + "://" + address.host;
  if (address.portWritten) text += ":" + std::to_string(address.port);
  text += address.path;
  if (address.query) text += "?" + *address.query;
  if (address.fragment) text += "#" + *address.fragment;
  return text;
}

std::optional<std::string_view> QueryField(std::string_view query, std::string_view field) {
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    if (pair.size() > field.size() && pair.starts_with(field) && pair[field.size()] == '=') {
      return pair.substr(field.size() + 1);
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

}  // namespace brisca
