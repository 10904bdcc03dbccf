#pragma once
// 搜索引擎2: a share-search site whose entries are followed through their detail and download
// pages to the cloud disk's share page, so that each row holds the canonical share link.
// The site's pages are GBK and used as they come. Page steps are separate functions so
// that tests and fuzzers can feed a page in place of each answer.
#include <string>
#include <string_view>
#include <vector>

#include "providers/search_run.h"

namespace brisca {

// Result page `n` (from 0): "http://" + host + "/search.asp?wd=" + the GBK keyword
// percent-encoded byte for byte + "&radiobutton=1&page=" + n. Page 0 is also the count page.
std::string ShareSearchPageAddress(std::string_view host, std::string_view keyword, int n);

// The hit count of the count page as the site wrote it; empty when it has none.
std::string ShareSearchCountText(std::string_view countPage);
// The hits of a result page: blanks and highlight tags deleted, then the result region.
std::vector<PageEntry> ShareSearchPageEntries(std::string_view page, PageMatchers& matchers);

// "http://" + host + "/view-" + the entry's identifier, percent-decoded.
std::string ShareDetailAddress(std::string_view host, std::string_view viewIdentifier);
// "http://" + host + "/down.asp" + the query of the detail page's download link.
std::string ShareDownloadAddress(std::string_view host, std::string_view detailPage);
// The share link made of the identifiers on the page a download address leads to, or
// "文件已经失效或被删除！" when the page has no sharer id.
std::string ShareLinkFromPage(std::string_view sharePage, std::string_view cloudDiskHost);

// Detail page, then download page (with the detail page as Referer), then the share link.
std::string ResolveShareLink(const std::string& detailUrl,
                             const PageFetcher& fetch = NetworkFetcher());

SourceDescription ShareSearchSource(PageFetcher fetch = NetworkFetcher());

}  // namespace brisca
