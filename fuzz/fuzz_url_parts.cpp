// Where arbitrary addresses send a request: never crash, and a request the fetch would make
// goes to a host and port that the one parser reads the same way from the address it is
// handed to libcurl as.
#include <cstdlib>

#include "http/address.h"
#include "http/url_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view url(reinterpret_cast<const char*>(data), size);
  const brisca::RequestAddress request = brisca::AddressOf(url);
  if (!request.valid) return 0;
  if (request.port < 1 || request.port > 65535) std::abort();
  if (request.target.empty() || request.target[0] != '/') std::abort();
  if (request.target.find_first_of("\r\n# ") != std::string::npos) std::abort();
  // The address libcurl is given reads back as the same host and port.
  const std::optional<brisca::Address> again = brisca::ParseAddress(AbsoluteAddress(request));
  if (!again || again->host != request.host || again->port != request.port || again->hasUserInfo) {
    std::abort();
  }
  return 0;
}
