/*
 * Prints what the source registry holds: the files it refused, the sources it loaded, and a single
 * definition as TOML. Reports about problems go to standard error, while lists and definitions go
 * to standard output so that they can be piped or saved. Each function flushes its stream before
 * it returns.
 */
#include "cli/cli_sources.h"

#include "cli/cli_run.h"
#include "cli/output_text.h"
#include "providers/definition_writer.h"
#include "providers/source_registry.h"
#include "providers/user_settings.h"

namespace brisca::cli {

void ReportRejectedDefinitions(const ConsoleStreams& streams, OutputEncoding encoding) {
  for (const RejectedFile& file : Sources().Rejected()) {
    streams.err << "brisca-cli: " << LiteralToOutput(file.message, encoding) << '\n';
  }
  streams.err.flush();
}

void ReportSettingsProblems(const ConsoleStreams& streams, OutputEncoding encoding,
                            const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) {
    streams.err << "brisca-cli: " << LiteralToOutput(problem, encoding) << '\n';
  }
  streams.err.flush();
}

int ListSources(const ConsoleStreams& streams, OutputEncoding encoding) {
  const SourceRegistry& registry = Sources();
  for (const LoadedSource& source : registry.Loaded()) {
    const SourceDefinition& d = source.definition;
    streams.out << d.id << '\t' << ToOutput(d.name, encoding) << '\t' << d.revision << '\t'
                << EffectiveHost(d) << '\t' << LiteralToOutput(source.origin, encoding) << '\n';
  }
  // The refused files appear here as well as on standard error, so a saved list is complete
  // without the error stream.
  for (const RejectedFile& file : registry.Rejected()) {
    streams.out << "rejected\t" << LiteralToOutput(file.message, encoding) << '\n';
  }
  streams.out.flush();
  return kExitFound;
}

int PrintSource(const ConsoleStreams& streams, const std::string& id, OutputEncoding encoding) {
  const SourceRegistry& registry = Sources();
  // Tested before the loaded ids, so this word selects the site list whatever the sources are
  // called.
  if (id == "sites") {
    streams.out << "# from " << registry.SitesOrigin() << "\n"
                << SitesToml(registry.Sites(), registry.SitesRevision());
    streams.out.flush();
    return kExitFound;
  }
  for (const LoadedSource& source : registry.Loaded()) {
    const SourceDefinition& d = source.definition;
    if (d.id != id) continue;
    // A line starting with # is a comment in TOML, so the origin can stand above the definition
    // without changing it.
    streams.out << "# from " << source.origin << "\n";
    // The host in use can differ from the definition's own. The note names the cause: the settings
    // file for a saved host, otherwise the variable the definition names.
    if (EffectiveHost(d) != d.host) {
      const bool saved = EffectiveHostOrigin(d) == HostOrigin::kSaved;
      streams.out << "# "
                  << (saved ? std::string("the saved host of ") + UserSettingsFile()
                            : d.hostVariable)
                  << " points this source at " << EffectiveHost(d) << " for now\n";
    }
    streams.out << SourceDefinitionToml(d);
    streams.out.flush();
    return kExitFound;
  }
  streams.err << "brisca-cli: no source has the id " << id << '\n'
              << LiteralToOutput("(brisca-cli --list-sources lists them)\n", encoding);
  streams.err.flush();
  return kExitUsage;
}

}  // namespace brisca::cli
