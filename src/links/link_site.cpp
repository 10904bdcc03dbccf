/*
 * Parses the address once and tries the sites in list order; the result points into the caller's
 * vector, which must outlive it.
 */
#include "links/link_site.h"

#include "links/http_address.h"

namespace brisca {

const LinkSite* LinkSiteFor(std::string_view address, const std::vector<LinkSite>& sites) {
  const std::optional<Address> parts = ParseHttpAddress(address);
  if (!parts || !parts->NamesHostPlainly()) return nullptr;
  for (const LinkSite& site : sites) {
    if (IsOnHost(*parts, site.host)) return &site;
  }
  return nullptr;
}

}  // namespace brisca
