/*
 * Probes the loaded sources one after another and prints a tab-separated line as soon as each is
 * done. One stop flag serves twice: it is read before each source and, through the stop request
 * handed to ProbeSource, while one runs.
 */
#include "cli/cli_check_sources.h"

#include "cli/cli_diagnose.h"
#include "cli/output_text.h"
#include "providers/source_probe.h"
#include "providers/source_registry.h"

namespace brisca::cli {

int CheckSources(const ConsoleStreams& streams, OutputEncoding encoding, const ProxyRoute& proxy,
                 std::atomic<int>& stopFlag) {
  bool allOk = true;
  RunOptions options;
  options.proxy = proxy;
  for (const LoadedSource& loaded : Sources().Loaded()) {
    if (stopFlag.load() != 0) break;
    const std::string& id = loaded.definition.id;
    RunStopRequest stop;
    stop.requested = [&stopFlag] { return stopFlag.load() != 0; };
    const ProbeResult probe = ProbeSource(id, options, std::move(stop));
    if (!probe.ran) {
      streams.out << id << "\t-\t0\t0 ms\t\n";
      streams.out.flush();
      continue;
    }
    // NoResults counts as a failure here too, unlike in DiagnoseExitStatus; a source that did not
    // run leaves the exit status alone.
    allOk &= probe.verdict == Verdict::Ok;
    // The sentence last: the one the window shows, so the table says what to do.
    streams.out << id << '\t' << VerdictCode(probe.verdict) << '\t' << probe.rows << '\t'
                << probe.milliseconds << " ms\t"
                << ToOutput(probe.sentence, encoding, LineBreaks::AsSpaces) << '\n';
    streams.out.flush();
  }
  return allOk ? 0 : kExitVerdict;
}

}  // namespace brisca::cli
