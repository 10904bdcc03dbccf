#include "providers/share_search_source.h"

#include "providers/host_table.h"
#include "providers/percent_decoding.h"
#include "providers/providers.h"
#include "providers/search_texts.h"
#include "providers/text_cleaners.h"
#include "text/gbk.h"
#include "text/text_search.h"

namespace brisca {

std::string ShareSearchPageAddress(std::string_view host, std::string_view keyword, int n) {
  std::string url = "http://";
  url.append(host);
  url += "/search.asp?wd=" + UrlEncodeGbk(keyword) + "&radiobutton=1&page=" + std::to_string(n);
  return url;
}

std::string ShareSearchCountText(std::string_view countPage) {
  static const std::string marker = Gbk("共搜索到：<em>");
  return TextBetween(countPage, marker, "</em>");
}

std::vector<PageEntry> ShareSearchPageEntries(std::string_view page, PageMatchers& matchers) {
  static const std::string regionStart = Gbk("你正在搜索");
  static const std::string regionEnd = Gbk("共搜索到");
  const std::string cleaned = StripHighlightTags(DeleteSpaces(page));
  return MatchEntries(matchers, "title=\"(.*?)\"target=\"_blank",
                      "<ahref=\"view-(.*?)\"title=", TextBetween(cleaned, regionStart, regionEnd));
}

std::string ShareDetailAddress(std::string_view host, std::string_view viewIdentifier) {
  std::string url = "http://";
  url.append(host);
  url += "/view-" + PercentDecode(viewIdentifier);
  return url;
}

std::string ShareDownloadAddress(std::string_view host, std::string_view detailPage) {
  std::string url = "http://";
  url.append(host);
  url += "/down.asp" + TextBetween(detailPage, "down.asp", "\"");
  return url;
}

std::string ShareLinkFromPage(std::string_view sharePage, std::string_view cloudDiskHost) {
  static const std::string expired = Gbk("文件已经失效或被删除！");
  const std::string uk = TextBetween(sharePage, "SHARE_UK = \"", "\"");
  if (uk.empty()) return expired;
  const std::string shareId = TextBetween(sharePage, "SHARE_ID = \"", "\"");
  std::string link = "http://";
  link.append(cloudDiskHost);
  link += "/share/link?uk=" + uk + "&shareid=" + shareId;
  return link;
}

std::string ResolveShareLink(const std::string& detailUrl, const PageFetcher& fetch) {
  std::string detailAddress = detailUrl;
  const std::string detail = fetch(detailAddress, FetchOptions{});

  std::string downloadUrl = ShareDownloadAddress(HostFor(SourceHost::ShareSearch), detail);
  FetchOptions options;
  options.headers = {{"Referer", detailUrl}};
  options.decodeMode = 1;
  const std::string target = fetch(downloadUrl, options);
  return ShareLinkFromPage(target, HostFor(SourceHost::CloudDisk));
}

SourceDescription ShareSearchSource(PageFetcher fetch) {
  SourceDescription source = RowPacedSource();
  // The site's pages are GBK: fetched raw. The host and keyword are read for every address.
  source.fetchCountPage = [fetch](SearchSurface& surface) {
    std::string url =
        ShareSearchPageAddress(HostFor(SourceHost::ShareSearch), surface.Keyword(), 0);
    return fetch(url, FetchOptions{});
  };
  source.countText = ShareSearchCountText;
  source.fetchResultPage = [fetch](SearchSurface& surface, int page) {
    std::string url =
        ShareSearchPageAddress(HostFor(SourceHost::ShareSearch), surface.Keyword(), page - 1);
    return fetch(url, FetchOptions{});
  };
  source.pageEntries = ShareSearchPageEntries;
  source.rowTitle = [](const PageEntry& entry) { return std::optional<std::string>(entry.title); };
  source.rowAddress = [fetch](const PageEntry& entry) {
    return ResolveShareLink(ShareDetailAddress(HostFor(SourceHost::ShareSearch), entry.link),
                            fetch);
  };
  return source;
}

void ShareSearchProvider(SearchSurface& surface) {
  RunSearch(surface, ShareSearchSource());
}

}  // namespace brisca
