/*
 * Feeds a definition's probe keyword to RunSource and condenses the events that come back into a
 * row count, a verdict with its sentence, and the elapsed time.
 */
#include "providers/source_probe.h"

#include <chrono>

#include "providers/run_source.h"
#include "providers/source_registry.h"

namespace brisca {

ProbeResult ProbeSource(const std::string& sourceId, const RunOptions& options,
                        RunStopRequest stop) {
  ProbeResult result;
  const SourceDefinition* definition = Sources().Find(sourceId);
  // An unknown id ends like a missing probe keyword: ran stays false and no run is started.
  if (definition == nullptr || definition->probe.empty()) return result;
  RunRequest request;
  request.sourceId = sourceId;
  request.keyword = FixedText(definition->probe);
  const std::vector<SiteDefinition>& sites = Sources().Sites();
  request.site = FixedText(sites.empty() ? std::string() : sites.front().host);
  request.options = options;
  request.stop = std::move(stop);
  std::optional<RunOutcome> outcome;
  const auto start = std::chrono::steady_clock::now();
  RunSource(request, [&](const RunEvent& event) {
    if (std::holds_alternative<RowReady>(event)) ++result.rows;
    if (const auto* ended = std::get_if<RunEnded>(&event)) outcome = ended->outcome;
  });
  result.milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
  result.ran = true;
  // If no RunEnded event arrived, verdict and sentence keep their defaults even though ran is
  // true.
  if (outcome) {
    result.verdict = outcome->verdict;
    result.sentence = outcome->sentence;
  }
  return result;
}

}  // namespace brisca
