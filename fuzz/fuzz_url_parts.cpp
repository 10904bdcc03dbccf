// Host, path and port of arbitrary addresses: never crash, and the host never keeps the
// characters that end it.
#include <cstdlib>

#include "http/url_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view url(reinterpret_cast<const char*>(data), size);
  std::string host = brisca::UrlHost(url);
  // No "/" or ":" and no capital as a character of its own; second bytes of GBK characters
  // are not characters, so they may hold any value.
  for (size_t i = 0; i < host.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(host[i]);
    if (c >= 0x80)
      ++i;
    else if ((c >= 'A' && c <= 'Z') || c == '/' || c == ':')
      std::abort();
  }
  std::string path = brisca::UrlPath(url);
  if (path.empty() || path[0] != '/') std::abort();
  (void)brisca::UrlPort(url);
  (void)brisca::IsHttpsUrl(url);
  int port = brisca::RequestPort(url);
  if (port < -1 || port > 65535) std::abort();
  return 0;
}
