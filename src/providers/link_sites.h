#pragma once
// The cloud-drive sites whose share links the link checks check, from the loaded sites table.
#include <vector>

#include "links/link_site.h"
#include "providers/source_registry.h"

namespace brisca {

// Every site of `registry.Sites()` with its markers. A site's host goes through the override
// of a source's named host that is the same host (the share-search source's cloud disk,
// BRISCA_CLOUD_DISK_HOST, for 百度网盘), so a check goes where that source's links point.
std::vector<LinkSite> CheckedLinkSites(const SourceRegistry& registry);

}  // namespace brisca
