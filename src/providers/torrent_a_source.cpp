/*
 * Builds the search source for a torrent site whose result pages give titles and detail links
 * only, so getting a row's magnet link takes one more fetch. The functions for addresses, count
 * text and entries are plugged into a SourceDescription, which RunSearch then drives. The count
 * and entry markers contain no spaces, because both pages lose theirs before they are searched.
 */
#include "providers/torrent_a_source.h"

#include "providers/host_table.h"
#include "providers/providers.h"
#include "providers/search_texts.h"
#include "providers/text_cleaners.h"
#include "text/encodings.h"
#include "text/gbk.h"
#include "text/text_search.h"

namespace brisca {

namespace {

constexpr std::string_view kMagnetPrefix = "magnet:?xt=urn:btih:";

std::string SearchPath(std::string_view host, std::string_view keyword) {
  std::string url = "http://";
  url.append(host);
  url += "/q/" + UrlEncode(keyword);
  return url;
}

}  // namespace

std::string TorrentACountAddress(std::string_view host, std::string_view keyword) {
  return SearchPath(host, keyword) + "/page/1";
}

std::string TorrentAPageAddress(std::string_view host, std::string_view keyword, int page) {
  return SearchPath(host, keyword) + "&page=" + std::to_string(page);
}

std::string TorrentACountText(std::string_view countPage) {
  // There is no blank between the tag name and its attribute because DeleteSpaces runs first; a
  // marker with a blank could not match.
  static const std::string marker = Gbk("找到约<bclass=\"red\">");
  return TextBetween(DeleteSpaces(countPage), marker, "<");
}

std::vector<PageEntry> TorrentAPageEntries(std::string_view page, PageMatchers& matchers) {
  static const std::string regionStart = Gbk("精确搜索");
  static const std::string regionEnd = Gbk("本站不承担任");
  // Only the region between the two markers is matched, so similar title and href text elsewhere
  // on the page gives no entries.
  return MatchEntries(matchers, "title=\"(.*?)\"target=", "\"><ahref=\"(.*?)\"",
                      TextBetween(DeleteSpaces(page), regionStart, regionEnd));
}

std::string MagnetFromPage(std::string_view detailPage) {
  static const std::string takenDown = Gbk("地址已和谐");
  const std::string hash = TextBetween(detailPage, kMagnetPrefix, "</textarea>");
  // A page without the prefix and one with nothing after it end alike: the caller gets the notice
  // as text where the magnet link would be.
  if (hash.empty()) return takenDown;
  return std::string(kMagnetPrefix) + hash;
}

std::string MagnetFromDetailPage(const std::string& detailUrl, const PageFetcher& fetch) {
  return MagnetFromPage(FetchUtf8Page(fetch, detailUrl));
}

SourceDescription TorrentASource(PageFetcher fetch) {
  // Each lambda below that fetches holds its own copy of the fetcher, so the description does not
  // depend on this call's parameter.
  SourceDescription source = PagePacedSource();
  // The host and the keyword are read afresh for every address.
  source.fetchCountPage = [fetch](SearchSurface& surface) {
    return FetchUtf8Page(fetch,
                         TorrentACountAddress(HostFor(SourceHost::TorrentA), surface.Keyword()));
  };
  source.countText = TorrentACountText;
  source.fetchResultPage = [fetch](SearchSurface& surface, int page) {
    return FetchUtf8Page(
        fetch, TorrentAPageAddress(HostFor(SourceHost::TorrentA), surface.Keyword(), page));
  };
  source.pageEntries = TorrentAPageEntries;
  source.rowTitle = [](const PageEntry& entry) { return std::optional<std::string>(entry.title); };
  // The link is joined straight to the host, so it has to begin with a slash to form a valid
  // address.
  source.rowAddress = [fetch](const PageEntry& entry) {
    return MagnetFromDetailPage("http://" + HostFor(SourceHost::TorrentA) + entry.link, fetch);
  };
  return source;
}

void TorrentProviderA(SearchSurface& surface) {
  RunSearch(surface, TorrentASource());
}

}  // namespace brisca
