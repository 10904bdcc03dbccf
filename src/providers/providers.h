#pragma once
// The four search sources. Each runs to its end on the calling thread (the front end starts
// it on a worker thread) and touches nothing but the surface it is given.
#include "search/search_surface.h"

namespace brisca {

void WebSearchProvider(SearchSurface& surface);    // 搜索引擎1
void ShareSearchProvider(SearchSurface& surface);  // 搜索引擎2
void TorrentProviderA(SearchSurface& surface);     // BT种子1
void TorrentProviderB(SearchSurface& surface);     // BT种子2

}  // namespace brisca
