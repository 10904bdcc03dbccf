/*
 * Searches a page's text again for the markers its steps look for and writes the outcome into the
 * run's trace. Searches yield zero-based byte offsets, with -1 for a miss. Step markers are passed
 * on even at -1, so a miss is recorded, while page markers are recorded only when found. Nothing
 * is kept between calls; the results go into the RunTrace the caller supplies.
 */
#include "providers/page_trace.h"

#include <string>

#include "providers/search_run.h"
#include "text/text_search.h"

namespace brisca {

namespace {

// The byte offset of the first `marker` at or after byte `from` (letters in either case, as
// the steps search), or -1.
std::int64_t OffsetOf(std::string_view value, std::string_view marker, std::int64_t from = 0) {
  // Positions here count from 1 and a miss is not positive, so offset 4 is searched from position
  // 5, and a hit at position 6 comes back as offset 5.
  const int position = FindText(value, marker, static_cast<int>(from) + 1, true);
  return position > 0 ? position - 1 : -1;
}

std::int64_t LastOffsetOf(std::string_view value, std::string_view marker) {
  std::int64_t last = -1;
  // Resumes behind each hit and keeps the latest; -1 remains when the first search misses.
  for (std::int64_t at = OffsetOf(value, marker); at >= 0;
       at = OffsetOf(value, marker, at + static_cast<std::int64_t>(marker.size()))) {
    last = at;
  }
  return last;
}

}  // namespace

void TraceStepMarkers(const TextStep& step, std::string_view value, const StepTrace& trace) {
  switch (step.kind) {
    case TextStep::Kind::Between: {
      const std::int64_t left = OffsetOf(value, step.text);
      trace.trace.Marker(trace.where, trace.role, step.text, left);
      // The right marker is looked for only after the left one, as the step does.
      if (left < 0) break;
      // Starting behind the whole left marker matters when both markers are alike: in "a||b||" the
      // left one is at 1, so the search starts at 3 and finds 4, not the left one again.
      const std::int64_t right =
          OffsetOf(value, step.with, left + static_cast<std::int64_t>(step.text.size()));
      trace.trace.Marker(trace.where, trace.role, step.with, right);
      break;
    }
    case TextStep::Kind::AfterLast:
      trace.trace.Marker(trace.where, trace.role, step.text, LastOffsetOf(value, step.text));
      break;
    default:
      break;
  }
}

void TracePageMarkers(const SourceDefinition& definition, std::string_view where,
                      std::string_view page, RunTrace& trace) {
  for (const std::string& marker : definition.blocked) {
    const std::int64_t at = OffsetOf(page, marker);
    if (at >= 0) trace.Marker(where, RunTrace::MarkerRole::Blocked, marker, at);
  }
  for (const std::string& marker : definition.noResults) {
    const std::int64_t at = OffsetOf(page, marker);
    if (at >= 0) trace.Marker(where, RunTrace::MarkerRole::NoResults, marker, at);
  }
}

void TracePatternStop(std::string_view where, std::initializer_list<const RegexMatcher*> matchers,
                      std::chrono::milliseconds budget, std::string_view consequence,
                      RunTrace& trace) {
  for (const RegexMatcher* matcher : matchers) {
    std::string why;
    switch (matcher->LastFailure()) {
      case RegexMatcher::Failure::kOutOfTime:
        why = "ran out of the " + std::to_string(budget.count()) + " ms a page's patterns get";
        break;
      case RegexMatcher::Failure::kEngineLimit:
        why = "hit the engine's match limit";
        break;
      default:
        // This continues the for loop, so the note below is reached only with a reason filled in.
        continue;  // matched, or did not compile (the loader lets no such pattern through)
    }
    trace.Note(std::string(where) + ": pattern \"" + matcher->PatternText() + "\" " + why + "; " +
               std::string(consequence));
    return;
  }
}

}  // namespace brisca
