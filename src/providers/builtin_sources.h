#pragma once
// The run descriptions of the four sources the window's boxes are bound to, made from the
// registry's definitions of "web", "share", "bt1" and "bt2" (built in, or the user's file of
// that id). A fetcher may be given in place of the network, for tests and fuzzers.
#include "providers/search_run.h"

namespace brisca {

SourceDescription WebSearchSource(PageFetcher fetch = NetworkFetcher());    // 搜索引擎1
SourceDescription ShareSearchSource(PageFetcher fetch = NetworkFetcher());  // 搜索引擎2
SourceDescription TorrentASource(PageFetcher fetch = NetworkFetcher());     // BT种子1
SourceDescription TorrentBSource(PageFetcher fetch = NetworkFetcher());     // BT种子2

}  // namespace brisca
