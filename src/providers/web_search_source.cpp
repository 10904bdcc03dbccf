/*
 * Searches the web for pages of one site that match a keyword, and reads the hit count and the
 * rows out of the answers. WebSearchSource hands the steps to the shared search run as callbacks:
 * one pair fetches and reads the count page, another fetches a result page and splits it into
 * entries, and the last two turn an entry into a title and an address. The parsing steps work only
 * on what they are passed, apart from the count markers, which are made once.
 */
#include "providers/web_search_source.h"

#include "providers/host_table.h"
#include "providers/percent_decoding.h"
#include "providers/providers.h"
#include "providers/search_texts.h"
#include "providers/text_cleaners.h"
#include "text/encodings.h"
#include "text/gbk.h"
#include "text/text_search.h"

namespace brisca {

namespace {

std::string SearchAddress(std::string_view host, std::string_view site, std::string_view keyword,
                          std::string_view tail) {
  // Encoded once for both q and pq; host and site go in as they are, so they must already be fit
  // for a URL.
  const std::string kw = UrlEncode(keyword);
  std::string url = "http://";
  url.append(host);
  url += "/search?q=site%3A";
  url.append(site);
  url += "+" + kw + "&go=%E6%8F%90%E4%BA%A4&qs=n&form=QBRE&pq=site%3A";
  url.append(site);
  url += "+" + kw;
  url.append(tail);
  return url;
}

}  // namespace

std::string WebSearchCountAddress(std::string_view host, std::string_view site,
                                  std::string_view keyword) {
  return SearchAddress(host, site, keyword, "&sc=1-21&sp=-1&first=1");
}

std::string WebSearchPageAddress(std::string_view host, std::string_view site,
                                 std::string_view keyword, int page) {
  // Widened before multiplying, so a large page number cannot overflow int.
  const long long first = (static_cast<long long>(page) - 1) * 10 + 1;
  return SearchAddress(host, site, keyword,
                       "&sc=1-21&sp=-1&first=" + std::to_string(first) + "&FORM=PQRE");
}

std::string WebSearchCountText(std::string_view countPage) {
  static const std::string fragmentStart = Gbk("仅中文");
  static const std::string fragmentEnd = Gbk(" 条结果");
  const std::string fragment = StripStrongTags(TextBetween(countPage, fragmentStart, fragmentEnd));
  // A fragment ending in sb_count">1,234 gives 1234.
  return ReplaceText(TextRightOfLast(fragment, "sb_count\">"), ",", "");
}

std::vector<PageEntry> WebSearchPageEntries(std::string_view page, PageMatchers& matchers) {
  // Strong tags must go first: WebSearchRowTitle keeps only what follows the last ">", so a
  // highlighted word's closing tag would cut off the title up to there.
  return MatchEntries(matchers, "target=\"_blank\" (.*?)</a></h2>",
                      "<h2><a href=\"(.*?)\" target=\"_blank", StripStrongTags(page));
}

std::optional<std::string> WebSearchRowTitle(const PageEntry& entry) {
  // The title group starts inside the link's opening tag, so its remaining attributes are dropped
  // here.
  const std::string title = TextRightOfLast(entry.title, ">");
  if (title.empty()) return std::nullopt;
  return CleanWebTitle(title);
}

std::string WebSearchRowAddress(const PageEntry& entry) {
  return UrlDecode(entry.link);
}

SourceDescription WebSearchSource(PageFetcher fetch) {
  // Both fetch callbacks hold their own copy of `fetch`, as they run after this function returns.
  SourceDescription source = RowPacedSource();
  // The host, the site and the keyword are read afresh for every address.
  source.fetchCountPage = [fetch](SearchSurface& surface) {
    return FetchUtf8Page(fetch, WebSearchCountAddress(HostFor(SourceHost::WebSearch),
                                                      surface.SelectedSite(), surface.Keyword()));
  };
  source.countText = WebSearchCountText;
  source.fetchResultPage = [fetch](SearchSurface& surface, int page) {
    return FetchUtf8Page(
        fetch, WebSearchPageAddress(HostFor(SourceHost::WebSearch), surface.SelectedSite(),
                                    surface.Keyword(), page));
  };
  source.pageEntries = WebSearchPageEntries;
  source.rowTitle = WebSearchRowTitle;
  source.rowAddress = WebSearchRowAddress;
  return source;
}

void WebSearchProvider(SearchSurface& surface) {
  RunSearch(surface, WebSearchSource());
}

}  // namespace brisca
