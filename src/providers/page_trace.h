#pragma once
// What a source's steps write into the run's trace about a page: where each marker of a
// step was found (or that it was missing), and whether the page is one the site shows for a
// search without hits or for a visitor it holds back (a captcha or challenge page).
#include <chrono>
#include <initializer_list>
#include <string_view>

#include "providers/source_definition.h"
#include "regex/regex_matcher.h"
#include "search/run_trace.h"

namespace brisca {

// Which page a text's steps work on, and what a missing marker there means.
struct StepTrace {
  RunTrace& trace;
  std::string_view where;  // "count page", "page 3" …
  RunTrace::MarkerRole role;
};

// Records the markers `step` looks for in `value` (the text as the step receives it): a
// between step's left marker and the right one after it, an after_last step's marker.
// Offsets are bytes into that text. Steps without markers record nothing.
void TraceStepMarkers(const TextStep& step, std::string_view value, const StepTrace& trace);

// Records each of the definition's `blocked` and `no_results` markers that `page` carries.
// Only pages that gave nothing are searched, so a run that finds rows pays nothing for it.
void TracePageMarkers(const SourceDefinition& definition, std::string_view where,
                      std::string_view page, RunTrace& trace);

// Records why a page's matching ended early, if it did: the first of `matchers` (in the order
// they ran on the page) that gave up, by its pattern and the limit it met, then `consequence`
// ("no entries taken from this page"). The later ones met the deadline the first one used up,
// so they are not named.
// `budget` is the time the page's patterns had.
void TracePatternStop(std::string_view where, std::initializer_list<const RegexMatcher*> matchers,
                      std::chrono::milliseconds budget, std::string_view consequence,
                      RunTrace& trace);

}  // namespace brisca
