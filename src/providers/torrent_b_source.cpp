/*
 * Builds the search source for a torrent site whose result pages already hold each hit's link, so
 * a row needs no further request. Count and result pages share one address form and one fetch
 * helper, the count page being page 1. RunSearch drives the steps set in the description.
 */
#include "providers/torrent_b_source.h"

#include "providers/host_table.h"
#include "providers/providers.h"
#include "providers/search_texts.h"
#include "providers/text_cleaners.h"
#include "text/encodings.h"
#include "text/gbk.h"
#include "text/text_search.h"

namespace brisca {

namespace {

std::string FetchPage(const PageFetcher& fetch, SearchSurface& surface, int page) {
  return FetchUtf8Page(fetch,
                       TorrentBPageAddress(HostFor(SourceHost::TorrentB), surface.Keyword(), page));
}

}  // namespace

std::string TorrentBPageAddress(std::string_view host, std::string_view keyword, int page) {
  std::string url = "http://";
  url.append(host);
  url += "/search?keyword=" + UrlEncode(keyword) + "&p=" + std::to_string(page);
  return url;
}

std::string TorrentBCountText(std::string_view countPage) {
  static const std::string before = Gbk("共找到");
  static const std::string after = Gbk("条结果");
  // A page that says "共找到 120 条结果" loses its spaces first and then gives "120".
  return TextBetween(DeleteSpaces(countPage), before, after);
}

std::vector<PageEntry> TorrentBPageEntries(std::string_view page, PageMatchers& matchers) {
  // The patterns run tag names and attributes together because blanks are deleted first; with the
  // line breaks gone too, an entry spread over several lines can still match.
  return MatchEntries(matchers, "<h5class=\"h\">(.*?)</h5>",
                      "</span></span><ahref=\"(.*?)\"><imgsrc=", DeleteBlanksAndLineBreaks(page));
}

SourceDescription TorrentBSource(PageFetcher fetch) {
  SourceDescription source = PagePacedSource();
  // The host and the keyword are read afresh for every address.
  source.fetchCountPage = [fetch](SearchSurface& surface) { return FetchPage(fetch, surface, 1); };
  source.countText = TorrentBCountText;
  source.fetchResultPage = [fetch](SearchSurface& surface, int page) {
    return FetchPage(fetch, surface, page);
  };
  source.pageEntries = TorrentBPageEntries;
  source.rowTitle = [](const PageEntry& entry) {
    // The captured title can still hold the site's highlighting, whose opening tag lost its blank
    // in TorrentBPageEntries; the joined form is removed as well.
    return std::optional<std::string>(StripHighlightTags(entry.title));
  };
  // The link is handed on as matched: no host is put before it and no detail page is fetched.
  source.rowAddress = [](const PageEntry& entry) { return entry.link; };
  return source;
}

void TorrentProviderB(SearchSurface& surface) {
  RunSearch(surface, TorrentBSource());
}

}  // namespace brisca
