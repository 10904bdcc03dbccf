#pragma once
// What brisca-cli says about the source definitions: the refused files (on standard error,
// before anything runs), the list of loaded sources, and one definition as TOML.
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/console.h"

namespace brisca::cli {

// One "brisca-cli: " line on standard error per refused definition file.
void ReportRejectedDefinitions(const ConsoleStreams& streams, OutputEncoding encoding);

// One "brisca-cli: " line on standard error per line of the settings file left out.
void ReportSettingsProblems(const ConsoleStreams& streams, OutputEncoding encoding,
                            const std::vector<std::string>& problems);

// --list-sources: "id<TAB>name<TAB>revision<TAB>host<TAB>origin" per loaded source, then
// "rejected<TAB>message" per refused file. The host is the one addresses use now.
int ListSources(const ConsoleStreams& streams, OutputEncoding encoding);

// --print-source ID: the definition (or, for "sites", the cloud-drive sites) as UTF-8 TOML,
// whatever the output encoding, so that it can be saved as a definition file as it stands.
// kExitUsage for an unknown id.
int PrintSource(const ConsoleStreams& streams, const std::string& id, OutputEncoding encoding);

}  // namespace brisca::cli
