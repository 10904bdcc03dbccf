#include "http/redirects.h"

#include "http/address.h"
#include "http/header_block.h"
#include "http/url_parts.h"
#include "text/text_search.h"

namespace brisca {

bool IsFollowedRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool RedirectTurnsIntoGet(long status) {
  return status == 301 || status == 302 || status == 303;
}

std::string LocationOf(std::string_view headerBlock) {
  constexpr std::string_view kName = "Location:";
  for (size_t start = 0; start < headerBlock.size();) {
    const std::string_view line = NextLine(headerBlock, start);
    if (FindText(line, kName, 1, true) == 1)
      return std::string(TrimBlanks(line.substr(kName.size())));
  }
  return {};
}

std::optional<std::string> ResolveRedirect(std::string_view base, std::string_view location) {
  if (location.empty()) return std::nullopt;
  // A Location with a blank in it (some servers send one) is escaped as a request's address
  // is, then resolved and read by the one parser.
  const std::optional<std::string> resolved =
      ResolveReference(base, CleanRequestTarget(TextPart(location)));
  if (!resolved) return std::nullopt;
  std::optional<Address> address = ParseAddress(*resolved);
  if (!address || (address->scheme != "http" && address->scheme != "https")) return std::nullopt;
  // A target that names a user, or holds a "\" before its path, names its host ambiguously:
  // such a redirect is never followed.
  if (!address->NamesHostPlainly()) return std::nullopt;
  address->fragment.reset();
  return ComposeAddress(*address);
}

}  // namespace brisca
