#pragma once
// The search sources. Each runs to its end on the calling thread (the front end starts it on
// a worker thread) and touches nothing but the surface it is given. Every one runs the
// registry's definition of its id (source_registry.h).
#include <string_view>

#include "providers/run_context.h"
#include "search/search_surface.h"

namespace brisca {

void WebSearchProvider(SearchSurface& surface);    // 搜索引擎1, id "web"
void ShareSearchProvider(SearchSurface& surface);  // 搜索引擎2, id "share"
void TorrentProviderA(SearchSurface& surface);     // BT种子1, id "bt1"
void TorrentProviderB(SearchSurface& surface);     // BT种子2, id "bt2"

// Runs the loaded source `id`; false (and nothing done) when no source has that id.
bool RunSourceById(SearchSurface& surface, std::string_view id, const RunOptions& options = {});

}  // namespace brisca
