/*
 * Names the drive of an address by testing the link scheme first, then the host against the
 * registry's sites and last against its drives; the first match decides. The scheme tests come
 * before the HTTP parser, since magnet and ed2k links are not HTTP addresses. Host matching goes
 * through IsOnDomain for both tables, so sites and drives follow the same subdomain rule.
 */
#include "providers/drive_names.h"

#include <algorithm>

#include "links/http_address.h"
#include "text/ascii_case.h"
#include "text/gbk.h"

namespace brisca {

namespace {

// `start` has to be given in lower case: the comparison folds `text` alone.
bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() &&
         std::equal(start.begin(), start.end(), text.begin(),
                    [](char a, char b) { return a == AsciiLower(b); });
}

// Whether `host` (lower case, no trailing dot) is `entry` or a subdomain of it. `entry` is a
// table's host: any case, maybe a ":port" (a site's) or a trailing dot, both ignored.
bool IsOnDomain(std::string_view host, std::string_view entry) {
  entry = entry.substr(0, entry.find(':'));
  if (entry.ends_with('.')) entry.remove_suffix(1);
  // Without the length test the subtraction below would wrap round on a host shorter than the
  // entry.
  if (entry.empty() || host.size() < entry.size()) return false;
  const std::string_view tail = host.substr(host.size() - entry.size());
  const bool same = std::equal(entry.begin(), entry.end(), tail.begin(),
                               [](char a, char b) { return AsciiLower(a) == b; });
  // The byte before the tail must be a dot: for the entry "pan.baidu.com", "a.pan.baidu.com"
  // matches, while "notpan.baidu.com" has a 't' there and does not.
  return same && (host.size() == entry.size() || host[host.size() - entry.size() - 1] == '.');
}

}  // namespace

std::string DriveNameFor(std::string_view address, const SourceRegistry& registry) {
  static const std::string kMagnet = Gbk("磁力链接");
  static const std::string kEd2k = Gbk("电驴链接");
  const std::string_view text = AddressText(address);
  if (StartsWithIgnoringCase(text, "magnet:")) return kMagnet;
  if (StartsWithIgnoringCase(text, "ed2k://")) return kEd2k;

  const std::optional<Address> parts = ParseHttpAddress(text);
  if (!parts || !parts->NamesHostPlainly()) return {};
  std::string_view host = parts->host;
  if (host.ends_with('.')) host.remove_suffix(1);
  for (const SiteDefinition& site : registry.Sites()) {
    if (IsOnDomain(host, site.host)) return site.caption;
  }
  for (const DriveDefinition& drive : registry.Drives()) {
    for (const std::string& entry : drive.hosts) {
      if (IsOnDomain(host, entry)) return drive.caption;
    }
  }
  return {};
}

std::string DriveNameFor(std::string_view address) {
  return DriveNameFor(address, Sources());
}

}  // namespace brisca
