// The request header block and the cookie collection on arbitrary caller lines, addresses,
// cookie texts and response headers: no line that goes out may carry a CR or LF.
#include <cstdlib>

#include "fuzz_input.h"
#include "http/header_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parts = brisca::fuzz::SplitInput(data, size, 5);
  bool post = !parts[4].empty() && (parts[4][0] & 1);
  std::string block = brisca::BuildHeaderBlock(parts[0], parts[1], post, parts[2].size(), parts[2]);
  (void)brisca::UserAgentFor(parts[0]);
  for (bool take : {false, true}) {
    brisca::SendableHeaders headers = brisca::SendableHeaderLines(block, {take, !take});
    brisca::SuppressClientDefaults(headers, post, parts[2].size());
    for (const std::string& line : headers.lines)
      if (line.find('\r') != std::string::npos || line.find('\n') != std::string::npos)
        std::abort();
    for (const std::string& value : headers.cookieValues)
      if (value.find('\r') != std::string::npos || value.find('\n') != std::string::npos)
        std::abort();
  }
  brisca::ResponseCookies cookies = brisca::CollectResponseCookies(parts[3]);
  size_t semicolons = 0;
  for (char c : cookies.pairs) semicolons += c == ';';
  if (semicolons < cookies.lines.size()) std::abort();
  return 0;
}
