#pragma once
// brisca-cli as a routine: main() only gathers the process's streams and stop flag, so tests
// can run the whole program in-process as well as through the binary.
#include <atomic>
#include <functional>
#include <span>
#include <string>

#include "cli/cli_options.h"
#include "cli/console.h"
#include "providers/run_request.h"

namespace brisca::cli {

constexpr int kExitFound = 0;
constexpr int kExitNoRows = 1;
constexpr int kExitUsage = 2;
constexpr int kExitExportFailed = 3;

using SourceRoutine = RunRoutine;

// The request for a run of source `sourceId` with the command line's keyword and site (GBK)
// and its --parallel; without a stop request.
RunRequest RequestFor(std::string sourceId, const Options& options, std::string keyword,
                      std::string site);

// Runs the command line `args` (without the program name) and returns the exit status.
// `stopFlag` is the stop request the run tests (set to 1 to stop it).
int RunBriscaCli(std::span<const std::string> args, const ConsoleStreams& streams,
                 std::atomic<int>& stopFlag);
// The same with the source routine given instead of the one --source names.
int RunBriscaCli(std::span<const std::string> args, const ConsoleStreams& streams,
                 std::atomic<int>& stopFlag, const SourceRoutine& routine);

}  // namespace brisca::cli
