#pragma once
// A definition's side of the verdict: whether a source can run at all (a host, and for a
// source that searches a cloud-drive site, a chosen site), whom the sentence names, and the
// outcome a finished run reports with its end.
#include <optional>
#include <string>
#include <string_view>

#include "providers/search_run.h"
#include "providers/source_definition.h"
#include "search/verdict.h"

namespace brisca {

// True for a host (host[:port]) that is empty or under the reserved ".invalid" domain: a
// placeholder that stands in until a user gives the source a real site.
bool IsPlaceholderHost(std::string_view host);

// The NOT_CONFIGURED sentence when one of `definition`'s host variables holds a value that is
// no host (it names the variable), when its effective host is a placeholder, or when
// its addresses name {site} and `site` (the chosen cloud-drive host) is one; nullopt when
// the source can run.
std::optional<std::string> NotConfiguredReason(const SourceDefinition& definition,
                                               std::string_view site);

VerdictContext VerdictContextOf(const SourceDefinition& definition);

// What RunSearch tells at the end of a run with `rows` rows, `stopped` when it acted on a stop
// (nothing when the run's trace is not recording), and for a run that sent nothing because
// of `reason`.
std::optional<RunOutcome> RunOutcomeOf(const SourceDescription& source, RunTrace& trace, int rows,
                                       bool stopped);
RunOutcome NotConfiguredOutcome(std::string reason, RunTrace& trace);

}  // namespace brisca
