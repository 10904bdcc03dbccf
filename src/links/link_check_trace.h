#pragma once
// What a run's trace keeps of its link checks: each check (the request, then a line with the
// state, the status or time-out and the marker found), and the checker's limit halvings.
#include <vector>

#include "links/link_checker.h"
#include "search/run_trace.h"

namespace brisca {

void RecordLinkCheck(RunTrace& trace, const LinkCheck& check);
void RecordLinkHalvings(RunTrace& trace, const std::vector<LimitHalving>& halvings);

}  // namespace brisca
