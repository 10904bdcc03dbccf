#pragma once
// A definition's layouts read on one page: each is tried in order, and the first that finds
// its count (on the count page) or its entries (on a result page) is used. Only the layout
// used is written into the trace, as a definition of one layout always was; with several, a
// line says which one it was.
#include <string>
#include <string_view>
#include <vector>

#include "providers/search_run.h"
#include "providers/source_definition.h"
#include "providers/utf8_reading.h"
#include "search/run_trace.h"

namespace brisca {

// The hit count as the status texts show it; empty when no layout finds one. The marker
// form gives its steps' text; the parsed form the number of the text its path selects
// (CountNumber), in digits. With `trace`, the markers (or path), the count and (for a count
// of 0) the page's blocked and no-results markers are recorded.
std::string CountTextOf(const SourceDefinition& definition, std::string_view countPage,
                        RunTrace* trace = nullptr);

// The entries of result page `pageNumber`, in page order; `address` is where the page came
// from (relative links of the parsed form resolve against it). With `trace`, the region's
// markers (or the container's path), the matches, the rows, the entries that lack a title
// or a link and (for a page without entries) its blocked and no-results markers are
// recorded.
std::vector<PageEntry> PageEntriesOf(const SourceDefinition& definition, std::string_view page,
                                     PageMatchers& matchers, RunTrace* trace = nullptr,
                                     int pageNumber = 1, std::string_view address = {});
// The same over a page that may have come in UTF-8 (utf8_reading.h): the same entries and
// trace.
std::vector<PageEntry> PageEntriesOf(const SourceDefinition& definition, const PageText& page,
                                     PageMatchers& matchers, RunTrace* trace, int pageNumber,
                                     std::string_view address);

// The layout that read `entry` (the first when the entry names none of the definition's).
const PageLayout& LayoutOf(const SourceDefinition& definition, const PageEntry& entry);

}  // namespace brisca
