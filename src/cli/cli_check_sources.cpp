#include "cli/cli_check_sources.h"

#include <chrono>
#include <optional>

#include "cli/cli_diagnose.h"
#include "cli/output_text.h"
#include "providers/run_source.h"
#include "providers/source_registry.h"

namespace brisca::cli {

int CheckSources(const ConsoleStreams& streams, OutputEncoding encoding,
                 std::atomic<int>& stopFlag) {
  bool allOk = true;
  for (const LoadedSource& loaded : Sources().Loaded()) {
    if (stopFlag.load() != 0) break;
    const SourceDefinition& definition = loaded.definition;
    if (definition.probe.empty()) {
      streams.out << definition.id << "\t-\t0\t0 ms\t\n";
      streams.out.flush();
      continue;
    }
    // The table needs only the rows and the verdict: nothing is drawn.
    RunRequest request;
    request.sourceId = definition.id;
    request.keyword = FixedText(definition.probe);
    const std::vector<SiteDefinition>& sites = Sources().Sites();
    request.site = FixedText(sites.empty() ? std::string() : sites.front().host);
    request.stop.requested = [&stopFlag] { return stopFlag.load() != 0; };
    int rows = 0;
    std::optional<RunOutcome> outcome;
    const auto start = std::chrono::steady_clock::now();
    RunSource(request, [&](const RunEvent& event) {
      if (std::holds_alternative<RowReady>(event)) ++rows;
      if (const auto* ended = std::get_if<RunEnded>(&event)) outcome = ended->outcome;
    });
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    const Verdict verdict = outcome ? outcome->verdict : Verdict::LayoutChanged;
    allOk &= verdict == Verdict::Ok;
    // The sentence last: the one the window shows, so the table says what to do.
    streams.out << definition.id << '\t' << VerdictCode(verdict) << '\t' << rows << '\t' << ms
                << " ms\t"
                << ToOutput(outcome ? outcome->sentence : std::string(), encoding,
                            LineBreaks::AsSpaces)
                << '\n';
    streams.out.flush();
  }
  return allOk ? 0 : kExitVerdict;
}

}  // namespace brisca::cli
