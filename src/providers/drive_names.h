#pragma once
// The drive a row's address is on, as the result list's 网盘 column shows it.
#include <string>
#include <string_view>

#include "providers/source_registry.h"

namespace brisca {

// The drive an address is on, as the 网盘 column shows it (GBK): one of the sixteen sites'
// captions, a name from the drives table, "磁力链接" for magnet:, "电驴链接" for ed2k://; empty
// when none.
// An http(s) address is on a site or drive when its host (as the one address parser reads it,
// case and one trailing dot ignored) is one of the site's or drive's hosts or a subdomain of
// one; ports are not looked at (a site's "host:port" counts as its host). The sites are tried
// first, in their order, then the drives. An address naming a user or holding a "\" in its
// authority (Address::NamesHostPlainly) is on no drive: where it leads is not what it shows.
// Unlike the link checks (exact hosts), the column names the drive of every page of it.
std::string DriveNameFor(std::string_view address);  // the process-wide registry, Sources()
std::string DriveNameFor(std::string_view address, const SourceRegistry& registry);

}  // namespace brisca
