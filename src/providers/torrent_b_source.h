#pragma once
// BT种子2: a second torrent index site; title and link of every entry come from the result
// page itself. Pages are UTF-8. Page steps are separate functions so that tests and fuzzers
// can feed a page in place of each answer.
#include <string>
#include <string_view>
#include <vector>

#include "providers/search_run.h"

namespace brisca {

// Result page i (from 1): "http://" + host + "/search?keyword=" + kw + "&p=" + i. The count
// page is result page 1.
std::string TorrentBPageAddress(std::string_view host, std::string_view keyword, int page);

// The hit count of the count page (blanks deleted first); empty when it has none.
std::string TorrentBCountText(std::string_view countPage);
// The hits of a result page: blanks, tabs and line breaks deleted first.
std::vector<PageEntry> TorrentBPageEntries(std::string_view page, PageMatchers& matchers);

SourceDescription TorrentBSource(PageFetcher fetch = NetworkFetcher());

}  // namespace brisca
