#pragma once
// What the diagnostic options add to one run of brisca-cli: the run's trace (each line echoed
// on standard error with --verbose), every answer saved with --save-pages, and the report
// --diagnose prints in place of the rows.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "cli/console.h"
#include "cli/saved_pages.h"
#include "providers/run_context.h"
#include "search/verdict.h"

namespace brisca::cli {

// --diagnose and --check-sources: a verdict other than OK and NO_RESULTS.
constexpr int kExitVerdict = 4;

// --diagnose's exit status: 0 for OK, 1 for NO_RESULTS, kExitVerdict for every other verdict.
int DiagnoseExitStatus(Verdict verdict);

// The last line of the --diagnose report: "verdict: CODE sentence" (GBK).
std::string VerdictLine(const RunOutcome& outcome);

class RunDiagnostics {
 public:
  // `stopFlag` is the run's stop request: a page that cannot be saved ends the run.
  RunDiagnostics(const Options& options, Console& console, OutputEncoding encoding,
                 std::atomic<int>& stopFlag);
  RunDiagnostics(const RunDiagnostics&) = delete;
  RunDiagnostics& operator=(const RunDiagnostics&) = delete;

  // Makes the --save-pages folder and its index; false with `error` (UTF-8) when it cannot.
  bool Prepare(std::string& error);
  // The first write of --save-pages that failed (UTF-8); nothing was saved after it.
  std::optional<std::string> SaveError() const;
  // The options the run is made with: this trace, and the page saver when asked for.
  RunOptions RunOptionsForRun();

  // The --diagnose report on `out`: the trace's lines, then VerdictLine, in the output
  // encoding. Without an outcome (a routine that reports none) only the trace is printed.
  void PrintReport(std::ostream& out, const std::optional<RunOutcome>& outcome) const;

 private:
  void SavePage(const TracedRequest& request, std::string_view body);

  const Options& options_;
  Console& console_;
  const OutputEncoding encoding_;
  std::atomic<int>& stopFlag_;
  RunTrace trace_;

  mutable std::mutex saveMutex_;  // guards the two below
  std::unique_ptr<SavedPages> pages_;
  std::optional<std::string> saveError_;
};

}  // namespace brisca::cli
