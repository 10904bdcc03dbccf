/*
 * Takes one command line from its arguments to an exit status. The saved settings are read first,
 * then come the paths that need no keyword (refusal, help, version, the source listings and
 * checks), and what is left is a search. Keyword and site caption are turned into GBK for the
 * search, while messages go out in the encoding the options name. A merged run is handed over
 * whole; a single source runs here, with its rows passing through a surface onto the console,
 * followed by the report, the exports and the closing lines in that order.
 */
#include "cli/cli_run.h"

#include <algorithm>
#include <optional>

#include "cli/cli_check_sources.h"
#include "cli/cli_diagnose.h"
#include "cli/cli_export.h"
#include "cli/cli_sources.h"
#include "cli/merged_run.h"
#include "cli/output_text.h"
#include "cli/stop_watch.h"
#include "cli/terminal_surface.h"
#include "providers/run_source.h"
#include "providers/search_texts.h"
#include "providers/source_registry.h"
#include "providers/user_settings.h"
#include "text/gbk.h"

#ifndef BRISCA_VERSION
// Has to stay a string literal: the --version line joins it to its neighbours at compile time.
#define BRISCA_VERSION "unknown"
#endif

namespace brisca::cli {

namespace {

// The site goes into the search query as it stands, so only host-name characters pass.
bool IsBareHost(std::string_view text) {
  // A host name in text form has at most 253 characters. Ports, paths and spaces fail the
  // character test below: "pan.example.com/s" is refused for its slash.
  if (text.empty() || text.size() > 253 || text.front() == '.' || text.front() == '-') return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
  });
}

// --site as a host: a caption of the registry's cloud-drive sites, or a bare host; nullopt when
// it is neither. Without --site, the first site (百度网盘).
std::optional<std::string> SiteHost(const Options& options) {
  const std::vector<SiteDefinition>& sites = Sources().Sites();
  // With no sites loaded the host is empty but still present, so the caller goes on; nullopt is
  // kept for a typed site that matches nothing.
  if (options.site.empty()) return sites.empty() ? std::string() : sites.front().host;
  // Captions are compared byte for byte, so the typed text has to be in GBK first.
  const std::string site = InputToGbk(options.site, options.encoding);
  for (const SiteDefinition& entry : sites) {
    if (entry.caption == site) return entry.host;
  }
  // Returned unconverted: what passes the test is plain ASCII, which has the same bytes in UTF-8
  // and GBK.
  if (IsBareHost(options.site)) return options.site;
  return std::nullopt;
}

int RefuseCommandLine(const ConsoleStreams& streams, OutputEncoding encoding,
                      std::string_view why) {
  // `why` is ASCII around what the user typed, which is in the output encoding already.
  streams.err << "brisca-cli: " << why << '\n' << LiteralToOutput(UsageText(), encoding);
  streams.err.flush();
  return kExitUsage;
}

}  // namespace

RunRequest RequestFor(std::string sourceId, const Options& options, std::string keyword,
                      std::string site) {
  RunRequest request;
  request.sourceId = std::move(sourceId);
  request.keyword = FixedText(std::move(keyword));
  request.site = FixedText(std::move(site));
  request.options.parallel = options.parallel;
  request.options.proxy = ProxyOfRun(options);
  return request;
}

int RunBriscaCli(std::span<const std::string> args, const ConsoleStreams& streams,
                 std::atomic<int>& stopFlag) {
  // The null routine becomes an empty function object, which the full overload takes as the sign
  // to use RunSource.
  return RunBriscaCli(args, streams, stopFlag, nullptr);
}

int RunBriscaCli(std::span<const std::string> args, const ConsoleStreams& streams,
                 std::atomic<int>& stopFlag, const SourceRoutine& routine) {
  // The options are read even when the line was refused: the encoding decides how the refusal is
  // printed, and help or version whether the problem reports come before it.
  const ParsedOptions parsed = ParseOptions(args);
  const Options& options = parsed.options;
  const OutputEncoding encoding = options.encoding;
  // The saved hosts and proxy, once: the run reads this snapshot.
  const std::vector<std::string> settingsProblems = TakeUserSettings();
  // Refused definition files first: one of them may be why an id is unknown.
  if (!options.help && !options.version) {
    ReportRejectedDefinitions(streams, encoding);
    ReportSettingsProblems(streams, encoding, settingsProblems);
  }
  // Tested before help and version, so a refused line ends with kExitUsage even if it also set one
  // of them.
  if (!parsed.ok()) return RefuseCommandLine(streams, encoding, parsed.error);
  if (options.help) {
    const std::string folder = UserSourcesFolder();
    streams.out << LiteralToOutput(UsageText(), encoding)
                << LiteralToOutput(HostHelpText(), encoding)
                << LiteralToOutput("The user's sources folder now: " +
                                       (folder.empty() ? std::string("(none)") : folder) + "\n",
                                   encoding)
                << LiteralToOutput("The settings file now: " +
                                       (UserSettingsFile().empty() ? std::string("(none)")
                                                                   : UserSettingsFile()) +
                                       "\n",
                                   encoding);
    streams.out.flush();
    return kExitFound;
  }
  if (options.version) {
    streams.out << "brisca-cli " BRISCA_VERSION "\n";
    streams.out.flush();
    return kExitFound;
  }
  // When several of these are set the first one tested wins: listing, then printing one source,
  // then checking them all.
  if (options.listSources) return ListSources(streams, encoding);
  if (options.printSource) return PrintSource(streams, *options.printSource, encoding);
  if (options.checkSources) {
    return CheckSources(streams, encoding, ProxyOfRun(options), stopFlag);
  }

  const std::string keyword = InputToGbk(options.keyword.value_or(""), encoding);
  // The search box's hint counts as no keyword, as in the window.
  if (!IsSearchableKeyword(keyword)) {
    streams.err << LiteralToOutput(kNoKeywordText, encoding) << '\n';
    // The usage follows only when no keyword was typed; one that was typed but cannot be searched
    // gets the single line above.
    if (!options.keyword) streams.err << LiteralToOutput(UsageText(), encoding);
    streams.err.flush();
    return kExitUsage;
  }
  const std::optional<std::string> site = SiteHost(options);
  if (!site) {
    return RefuseCommandLine(streams, encoding,
                             "--site is neither a site caption nor a host: " + options.site);
  }

  if (IsMergedRun(options)) {
    return RunMergedSearch({options, keyword, *site, streams, stopFlag, routine, nullptr, {}});
  }

  // Declared before the objects that are given it, so it is destroyed after them and its
  // destructor writes out any row still kept.
  Console console(streams, encoding);
  const StopWatch stopWatch(console, stopFlag);
  RunDiagnostics diagnostics(options, console, encoding, stopFlag);
  // A failure here ends the run before the source is asked anything, with the same status as a
  // failed export.
  if (std::string error; !diagnostics.Prepare(error)) {
    console.PrintError("brisca-cli: " + error);
    return kExitExportFailed;
  }
  // --diagnose prints its report in place of the rows; rows are kept only for an export.
  // A page of rows at a time: a source's pages hold its page size of rows.
  const SourceDefinition* definition = Sources().Find(options.sourceId);
  TerminalSurface surface(console, encoding,
                          options.diagnose ? std::nullopt : std::optional(options.format),
                          options.exportAllDir || options.exportEachDir,
                          definition != nullptr ? definition->pageSize : 1);
  RunRequest request = RequestFor(options.sourceId, options, keyword, *site);
  // Replaces the whole options field, so the values RequestFor put there do not survive: this run
  // uses what the diagnostics object returns.
  request.options = diagnostics.RunOptionsForRun();
  // Both functions refer to the caller's flag, which must outlive the run. Any value but 0 counts
  // as a request to stop, and clear sets it back to 0.
  request.stop.requested = [&stopFlag] { return stopFlag.load() != 0; };
  request.stop.clear = [&stopFlag] { stopFlag.store(0); };
  // The conditional yields a temporary on either branch; binding it to a const reference keeps it
  // alive to the end of the function.
  const RunRoutine& run = routine ? routine : RunRoutine(RunSource);
  run(request, surface.Listener());
  // The report below is written to the output stream directly, past the console, so kept rows and
  // the progress line have to be dealt with before it.
  console.FlushRows();
  console.EndProgress();
  const std::optional<RunOutcome> outcome = surface.Outcome();
  if (options.diagnose) diagnostics.PrintReport(streams.out, outcome);

  surface.PrintFailureLines(console, encoding, "");
  const std::vector<ResultRow>& rows = surface.KeptRows();
  // Both exports are tried even if the first one fails, and one failure is enough to set the flag.
  bool exportFailed = false;
  if (options.exportAllDir) {
    exportFailed |=
        !ExportForCli(rows, *options.exportAllDir, ExportLayout::OneFile, console, encoding);
  }
  if (options.exportEachDir) {
    exportFailed |=
        !ExportForCli(rows, *options.exportEachDir, ExportLayout::FilePerRow, console, encoding);
  }
  const std::optional<std::string> saveError = diagnostics.SaveError();
  if (saveError) console.PrintError("brisca-cli: " + *saveError);
  surface.PrintClosingLines(console, encoding, "");

  // A failed export or save outranks everything else: a run that showed 12 rows but could not
  // write its file returns 3, not 0. The verdict comes next, and a diagnosed run without an
  // outcome falls back to the row count.
  if (exportFailed || saveError) return kExitExportFailed;
  if (options.diagnose && outcome) return DiagnoseExitStatus(outcome->verdict);
  return surface.RowsShown() == 0 ? kExitNoRows : kExitFound;
}

}  // namespace brisca::cli
