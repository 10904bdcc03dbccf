#pragma once
// A run of a loaded source (a built-in definition or a user's file, source_registry.h): the
// front ends start it on a worker thread; it runs to its end on that thread and touches
// nothing but its request and listener.
#include <string_view>

#include "providers/run_request.h"
#include "providers/search_run.h"

namespace brisca {

// Runs the source `request.sourceId` names; false (and nothing done, no event) when no source
// has that id.
bool RunSource(const RunRequest& request, const RunListener& listener);

// The run description of the loaded source `id`, with `fetch` in place of the network (tests,
// fuzzers, benchmarks); an empty description for an unknown id.
SourceDescription DescriptionOfSource(std::string_view id, PageFetcher fetch = NetworkFetcher());

}  // namespace brisca
