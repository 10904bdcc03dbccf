#pragma once
// A brisca-cli run through the merged printing: several sources side by side (each on its
// own thread and surface, duplicates folded, a source column), and/or the link checks (a
// link column, --alive-only). Rows are printed in the order they are complete, numbered in
// print order; a row waits only for its own link check and those of the rows before it.
#include <atomic>
#include <string>

#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "cli/console.h"
#include "links/link_fetch.h"
#include "search/run_trace.h"

namespace brisca::cli {

struct MergedRunInput {
  const Options& options;  // IsMergedRun(options)
  std::string keyword;     // GBK, checked already
  std::string site;        // the host --site names
  const ConsoleStreams& streams;
  std::atomic<int>& stopFlag;
  // Replaces the source of a single-source run (tests); empty for the one --source names.
  SourceRoutine routine;
  // Where each link check is recorded; may be null.
  RunTrace* linkTrace = nullptr;
  // The checks' request; empty for WebLinkFetch with --link-timeout.
  LinkFetch linkFetch;
};

// Returns the exit status: kExitFound when a row was printed, kExitNoRows when none was,
// kExitExportFailed when an export failed.
int RunMergedSearch(const MergedRunInput& input);

}  // namespace brisca::cli
