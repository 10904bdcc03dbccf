/*
 * Lists the registry's sites for the link checks, giving each the host its links really use.
 */
#include "providers/link_sites.h"

#include "links/http_address.h"

namespace brisca {

namespace {

std::string SiteHost(const SourceRegistry& registry, const SiteDefinition& site) {
  const std::string host = HostWithoutPort(site.host);
  for (const LoadedSource& loaded : registry.Loaded()) {
    for (const NamedHost& named : loaded.definition.hosts) {
      // Only a host with a variable can be overridden; ports are ignored in the comparison, and
      // the first match in load order wins.
      if (!named.variable.empty() && HostWithoutPort(named.host) == host) {
        return EffectiveHost(named);
      }
    }
  }
  return site.host;
}

}  // namespace

std::vector<LinkSite> CheckedLinkSites(const SourceRegistry& registry) {
  std::vector<LinkSite> sites;
  for (const SiteDefinition& site : registry.Sites()) {
    sites.push_back({site.caption, SiteHost(registry, site), site.dead, site.alive});
  }
  return sites;
}

}  // namespace brisca
