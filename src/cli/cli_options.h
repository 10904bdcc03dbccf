#pragma once
// The command line of brisca-cli: what it accepts and the usage text that describes it.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "providers/run_context.h"
#include "providers/user_settings.h"

namespace brisca::cli {

enum class OutputEncoding { Utf8, Gbk };
enum class RowFormat { Tsv, Json };

struct Options {
  // The id of the source --source names ("web" by default): any loaded definition's.
  std::string sourceId = "web";
  // --site as typed (in the output encoding); empty means the default site.
  std::string site;
  OutputEncoding encoding = OutputEncoding::Utf8;
  RowFormat format = RowFormat::Tsv;
  std::optional<std::string> exportAllDir;
  std::optional<std::string> exportEachDir;
  // KEYWORD as typed (in the output encoding); nullopt when none was given.
  std::optional<std::string> keyword;
  bool help = false;
  bool version = false;
  bool listSources = false;
  // --print-source ID: the id as typed.
  std::optional<std::string> printSource;
  // --parallel N: requests in flight per host (1 to 16); 1 makes them one at a time, in the
  // order of a plain loop.
  int parallel = RunOptions::kDefaultParallel;
  // --proxy none|system|host:port; without it the window's saved setting.
  std::optional<ProxyChoice> proxy;

  // Several sources in one run (--source all, or a comma list): their ids in the registry's
  // order, each once. Empty when --source names one source.
  std::vector<std::string> sourceIds;
  // --check-links: the state of every cloud-drive share link; --alive-only implies it.
  bool checkLinks = false;
  bool aliveOnly = false;
  // --link-timeout: how long one link check waits for its answer.
  int linkTimeoutSeconds = 20;

  // Diagnostics (cli_diagnose.h): --diagnose prints the run's trace and verdict instead of
  // rows, --verbose echoes the trace on standard error, --save-pages DIR keeps every answer,
  // --check-sources runs every source with its probe keyword.
  bool diagnose = false;
  bool verbose = false;
  std::optional<std::string> savePagesDir;
  bool checkSources = false;
};

// The run goes through the merged printing of several sources and link checks.
inline bool IsMergedRun(const Options& options) {
  return !options.sourceIds.empty() || options.checkLinks;
}

struct ParsedOptions {
  Options options;
  // Why the command line was refused (UTF-8, for the user); empty when it was accepted.
  std::string error;
  bool ok() const { return error.empty(); }
};

// `args` are the arguments after the program name. Accepts "--name value" and "--name=value";
// "--" ends the options. A repeated option keeps its last value. --source accepts the ids of
// the process-wide source registry.
ParsedOptions ParseOptions(std::span<const std::string> args);

// The proxy every request of the run takes: --proxy, else the saved setting (CurrentSettings).
ProxyRoute ProxyOfRun(const Options& options);

// The usage text (UTF-8), ending with a line end.
std::string_view UsageText();
// What --help adds after the usage: the BRISCA_* variables (UTF-8).
std::string_view HostHelpText();

}  // namespace brisca::cli
