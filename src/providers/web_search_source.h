#pragma once
// 搜索引擎1: a web search engine asked for pages of the chosen cloud-drive site that match the
// keyword. Its page steps are separate functions so that tests and fuzzers can feed a page
// in place of each answer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "providers/search_run.h"

namespace brisca {

// "http://" + host + the query restricted to `site` by the engine's site operator; the
// keyword (GBK) is sent UTF-8 percent-encoded. The count request asks for the hits from 1.
std::string WebSearchCountAddress(std::string_view host, std::string_view site,
                                  std::string_view keyword);
// Result page `page` (from 1) asks for the hits from (page - 1) * 10 + 1: 1, 11, 21 ...
std::string WebSearchPageAddress(std::string_view host, std::string_view site,
                                 std::string_view keyword, int page);

// The hit count of the count page, commas removed; empty when the page has no count.
std::string WebSearchCountText(std::string_view countPage);
// The hits of a result page (strong tags deleted first).
std::vector<PageEntry> WebSearchPageEntries(std::string_view page, PageMatchers& matchers);
// The text after the last ">" of the title group, cleaned; nullopt when that text is empty.
std::optional<std::string> WebSearchRowTitle(const PageEntry& entry);
// The link, percent-decoded and converted from UTF-8.
std::string WebSearchRowAddress(const PageEntry& entry);

SourceDescription WebSearchSource(PageFetcher fetch = NetworkFetcher());

}  // namespace brisca
