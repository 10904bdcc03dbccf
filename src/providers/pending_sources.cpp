// Placeholder bodies so the front ends link while the sources are being written.
// Removed when the real sources land.
#include "providers/providers.h"

namespace brisca {
void WebSearchProvider(SearchSurface&) {}
void ShareSearchProvider(SearchSurface&) {}
void TorrentProviderA(SearchSurface&) {}
void TorrentProviderB(SearchSurface&) {}
}  // namespace brisca
