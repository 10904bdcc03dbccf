// The request header block and the cookie collection on arbitrary caller lines, header
// fields, addresses, cookie texts and response headers: no line that goes out may carry a CR
// or LF, and a header field is always exactly one line.
#include <cstdlib>

#include "fuzz_input.h"
#include "http/header_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parts = brisca::fuzz::SplitInput(data, size, 5);
  bool post = !parts[4].empty() && (parts[4][0] & 1);
  const std::vector<brisca::HeaderField> fields = {{parts[3], parts[1]}, {"Referer", parts[0]}};
  const std::string fieldLines = brisca::JoinHeaderFields(fields);
  size_t breaks = 0;
  for (size_t at = fieldLines.find('\n'); at != std::string::npos;
       at = fieldLines.find('\n', at + 1))
    ++breaks;
  if (breaks > fields.size()) std::abort();
  std::string block =
      brisca::BuildHeaderBlock(parts[0], parts[1], post, parts[2].size(), parts[2], fieldLines);
  (void)brisca::UserAgentFor(parts[0], fields);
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
