#pragma once
// The one interpreter of source definitions: it turns a definition into the steps of the run
// skeleton (search_run.h); its pages are read by the definition's layouts (page_layouts.h). Each
// step is also a function of its own, so that tests, fuzzers and benchmarks can feed a page in
// place of each answer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "providers/page_layouts.h"
#include "providers/page_trace.h"
#include "providers/search_run.h"
#include "providers/source_definition.h"
#include "text/text_search.h"

namespace brisca {

// `text` through `steps` in order; nullopt when a stop_if_empty step met an empty text.
// With `trace`, the markers each step looks for are recorded as the step meets them.
// `encoding` is the text's and the steps' texts' (TextEncoding::kUtf8 for a page read in its
// own encoding, with its layout's UTF-8 steps; no trace of offsets then).
std::optional<std::string> ApplySteps(std::string_view text, const std::vector<TextStep>& steps,
                                      const StepTrace* trace = nullptr,
                                      TextEncoding encoding = TextEncoding::kGbk);

// The count request's address, and result page `page`'s (1 to the page count), for the
// keyword (GBK) and site of a search. The host is read afresh (EffectiveHost).
std::string CountAddressOf(const SourceDefinition& definition, std::string_view keyword,
                           std::string_view site);
std::string PageAddressOf(const SourceDefinition& definition, std::string_view keyword,
                          std::string_view site, int page);

// The title column of an entry's row; nullopt leaves the row with its number only.
std::optional<std::string> RowTitleOf(const SourceDefinition& definition, const PageEntry& entry);
// The address column of row `row`'s entry, fetching the follow pages through `run`; a
// required capture that is missing is recorded in the run's trace.
std::string RowAddressOf(const SourceDefinition& definition, const PageEntry& entry,
                         RunContext& run, int row);

// Adds the request header `name`: `value` as a header field (the fetch drops the value's
// control characters).
void AddRequestHeader(FetchRequest& request, std::string_view name, std::string_view value);

// The run skeleton's description of `definition` (copied: the description owns it).
SourceDescription DescribeSource(const SourceDefinition& definition,
                                 PageFetcher fetch = NetworkFetcher());

}  // namespace brisca
