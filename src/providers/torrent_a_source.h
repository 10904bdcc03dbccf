#pragma once
// BT种子1: a torrent index site whose entries are followed to their detail pages for the
// magnet link. Pages are UTF-8. Page steps are separate functions so that tests and fuzzers
// can feed a page in place of each answer.
#include <string>
#include <string_view>
#include <vector>

#include "providers/search_run.h"

namespace brisca {

// Count page: "http://" + host + "/q/" + kw + "/page/1"; result page i (from 1):
// "http://" + host + "/q/" + kw + "&page=" + i (the site's own form, without a "?").
std::string TorrentACountAddress(std::string_view host, std::string_view keyword);
std::string TorrentAPageAddress(std::string_view host, std::string_view keyword, int page);

// The hit count of the count page (blanks deleted first); empty when it has none.
std::string TorrentACountText(std::string_view countPage);
// The hits of a result page: blanks deleted, then the result region.
std::vector<PageEntry> TorrentAPageEntries(std::string_view page, PageMatchers& matchers);

// "magnet:?xt=urn:btih:" + what follows the first magnet prefix up to "</textarea>" (the
// prefix in lower case whatever case the page used), or "地址已和谐" when there is none.
std::string MagnetFromPage(std::string_view detailPage);
std::string MagnetFromDetailPage(const std::string& detailUrl,
                                 const PageFetcher& fetch = NetworkFetcher());

SourceDescription TorrentASource(PageFetcher fetch = NetworkFetcher());

}  // namespace brisca
