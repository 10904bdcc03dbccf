#include "cli/merged_run.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/cli_export.h"
#include "cli/lane_surface.h"
#include "cli/link_sites.h"
#include "cli/merged_summary.h"
#include "cli/output_text.h"
#include "cli/row_columns.h"
#include "cli/stop_signals.h"
#include "links/folded_rows.h"
#include "links/link_checker.h"
#include "providers/run_source.h"
#include "providers/source_registry.h"

namespace brisca::cli {

namespace {

// One trace line per link check: what was asked, what came back, what decided it.
void RecordCheck(RunTrace& trace, const LinkCheck& check) {
  if (check.state == LinkState::NotALink) return;
  if (check.requested) {
    TracedRequest request;
    request.address = check.address;
    request.method = "GET";
    request.status = check.status;
    if (check.timedOut) {
      request.failure = FetchFailure::kTimeOut;
    } else if (check.status == 0) {
      request.failure = FetchFailure::kOther;
    }
    request.purpose = "link check";
    trace.Request(request);
  }
  std::string line = "link check " + check.address + ": " +
                     std::string(LinkStateName(check.state)) + " (" + check.site + ", ";
  if (check.stopped) {
    line += check.requested ? "given up: the run was stopped" : "not checked: the run was stopped";
  } else if (check.repeat) {
    line += "same link as an earlier row, not asked again";
  } else if (check.timedOut) {
    line += "timed out";
  } else if (check.status == 0) {
    line += "no answer";
  } else {
    line += "status " + std::to_string(check.status);
  }
  if (!check.marker.empty()) {
    line += ", marker \"" + check.marker + "\" found";
  } else if (!check.stopped && !check.repeat && check.status >= 200 && check.status < 300) {
    line += ", no marker found";
  }
  trace.Note(line + ")");
}

class MergedRun {
 public:
  explicit MergedRun(const MergedRunInput& input)
      : input_(input),
        options_(input.options),
        encoding_(options_.encoding),
        several_(options_.sourceIds.size() > 1),
        console_(input.streams, encoding_),
        stop_(input.stopFlag),
        waiting_(several_) {}

  int Run() {
    // A second Ctrl+C prints the rows handed on so far before the process ends (PrintRows).
    DeferRepeatedStop();
    if (options_.checkLinks) StartChecks();
    const std::vector<std::string> ids =
        several_ ? options_.sourceIds : std::vector<std::string>{options_.sourceId};
    for (const std::string& id : ids) {
      const size_t index = lanes_.size();
      // Without a progress line on the console the lanes build none.
      std::function<void(const std::string&)> progress;
      if (console_.ShowsProgress()) {
        progress = [this, index](const std::string& part) { ShowProgress(index, part); };
      }
      lanes_.push_back(std::make_unique<LaneSurface>(
          id, stop_, std::move(progress), [this, index](const RunRow& row) { Offer(index, row); }));
    }
    found_.assign(lanes_.size(), 0);
    progress_.assign(lanes_.size(), std::string());
    running_ = static_cast<int>(lanes_.size());
    std::vector<std::thread> threads;
    for (size_t lane = 0; lane < lanes_.size(); ++lane) {
      threads.emplace_back([this, lane] { RunLane(lane); });
    }
    PrintRows();
    for (std::thread& thread : threads) thread.join();
    if (checker_) {
      for (const LimitHalving& halving : checker_->Halvings()) {
        Trace().Note("link checks on " + halving.host + ": at most " +
                     std::to_string(halving.newLimit) + " at once (was " +
                     std::to_string(halving.oldLimit) + ") after a " +
                     std::to_string(halving.status));
      }
      checker_.reset();
    }
    console_.EndProgress();
    return Close();
  }

 private:
  RunTrace& Trace() { return input_.linkTrace ? *input_.linkTrace : ownTrace_; }

  void StartChecks() {
    LinkCheckOptions checks;
    checks.stop = stop_.Predicate();
    LinkFetch fetch = input_.linkFetch;
    if (!fetch) {
      LinkFetchOptions fetchOptions;
      fetchOptions.timeoutSeconds = options_.linkTimeoutSeconds;
      // Ctrl+C gives up the checks in flight: their rows are printed at once, `unknown`.
      fetch = WebLinkFetch(fetchOptions, stop_.Predicate());
    }
    checker_ = std::make_unique<LinkChecker>(CheckedLinkSites(Sources()), std::move(checks),
                                             std::move(fetch));
  }

  // On the lane's own thread.
  void RunLane(size_t lane) {
    LaneSurface& surface = *lanes_[lane];
    RunRequest request = RequestFor(surface.Id(), options_, input_.keyword, input_.site);
    request.stop = surface.Stop();
    const RunRoutine& routine =
        !several_ && input_.routine ? input_.routine : RunRoutine(RunSource);
    routine(request, surface.Listener());
    if (several_) PrintLaneEnd(surface, "[" + surface.Id() + "] ");
    std::lock_guard lock(mutex_);
    --running_;
    arrived_.notify_one();
  }

  // A ready row of `lane`, in that source's order; rows of different sources come in the
  // order they are ready.
  void Offer(size_t lane, const RunRow& ready) {
    std::lock_guard lock(mutex_);
    ++found_[lane];
    if (!waiting_.Add(ready)) {
      ++folded_;
      return;
    }
    // Handed in under the lock, so the checks come back in the order of waiting_.
    if (checker_) checker_->Submit(ready.address);
    arrived_.notify_one();
  }

  // On the calling thread, until every source has ended and every row is printed. After a
  // second Ctrl+C the rows handed on so far are printed (their checks were given up at the
  // first), then the process ends without waiting for the sources.
  void PrintRows() {
    for (;;) {
      FoldedRow next;
      {
        std::unique_lock lock(mutex_);
        if (waiting_.Empty()) {
          // The rows that came together are written together before the wait.
          lock.unlock();
          console_.FlushRows();
          lock.lock();
        }
        // A signal handler cannot wake the condition: the second request is looked for
        // between short waits.
        bool repeated = false;
        while (!arrived_.wait_for(lock, std::chrono::milliseconds(50), [&] {
          repeated = RepeatedStopRequested();
          return !waiting_.Empty() || running_ == 0 || repeated;
        })) {
        }
        if (waiting_.Empty()) {
          if (running_ != 0 && repeated) {
            console_.FlushRows();
            EndAfterRepeatedStop();
          }
          return;
        }
        next = waiting_.TakeFront();
      }
      // A printed row names the source that found it first.
      RowExtras extras;
      if (several_) extras.source = next.row.sourceId;
      if (checker_) {
        const std::optional<LinkCheck> check = checker_->TakeNext();
        const LinkState state = check ? check->state : LinkState::Unknown;
        if (check) RecordCheck(Trace(), *check);
        if (options_.aliveOnly && state == LinkState::Dead) {
          ++leftOut_;
          continue;
        }
        extras.link = std::string(LinkStateName(state));
      }
      next.row.number = ++printed_;
      ResultRow cells = CellsOf(next.row);
      console_.PrintRow(FormatRowWithExtras(cells, extras, encoding_, options_.format));
      // A row that waited for its link check goes out at once: the next may wait long.
      if (checker_) console_.FlushRows();
      // Only an export wants a row once it is printed.
      if (options_.exportAllDir || options_.exportEachDir) printedRows_.push_back(std::move(cells));
    }
  }

  // The failure message when the source found nothing, then its summary.
  void PrintLaneEnd(const LaneSurface& surface, std::string_view prefix) {
    // Sources end on their own threads: one source's lines stay together.
    std::lock_guard lock(laneEndMutex_);
    surface.PrintFailureLines(console_, encoding_, prefix);
    surface.PrintClosingLines(console_, encoding_, prefix);
  }

  void ShowProgress(size_t lane, const std::string& part) {
    std::lock_guard lock(progressMutex_);
    progress_[lane] = part;
    std::string line;
    for (const std::string& each : progress_) {
      if (each.empty()) continue;
      if (!line.empty()) line += "  ";
      line += each;
    }
    console_.ShowProgress(ToOutput(line, encoding_));
  }

  // After every source has ended: exports, then the closing lines; the summary comes last,
  // alone on its line, so scripts can take the last line of stderr.
  int Close() {
    bool exportFailed = false;
    if (options_.exportAllDir) {
      exportFailed |= !ExportForCli(printedRows_, *options_.exportAllDir, ExportLayout::OneFile,
                                    console_, encoding_);
    }
    if (options_.exportEachDir) {
      exportFailed |= !ExportForCli(printedRows_, *options_.exportEachDir, ExportLayout::FilePerRow,
                                    console_, encoding_);
    }
    if (several_) {
      MergedCounts counts;
      counts.printed = printed_;
      counts.folded = folded_;
      counts.aliveOnly = options_.aliveOnly;
      counts.leftOut = leftOut_;
      for (size_t lane = 0; lane < lanes_.size(); ++lane) {
        counts.found.emplace_back(lanes_[lane]->Id(), found_[lane]);
      }
      console_.PrintError(ToOutput(MergedSummaryLine(counts), encoding_));
    } else {
      if (options_.aliveOnly) console_.PrintError(ToOutput(LeftOutLine(leftOut_), encoding_));
      PrintLaneEnd(*lanes_.front(), "");
    }
    stop_.Clear();
    if (exportFailed) return kExitExportFailed;
    return printed_ == 0 ? kExitNoRows : kExitFound;
  }

  const MergedRunInput& input_;
  const Options& options_;
  const OutputEncoding encoding_;
  const bool several_;
  Console console_;
  RunStop stop_;
  RunTrace ownTrace_;
  std::vector<std::unique_ptr<LaneSurface>> lanes_;

  std::mutex mutex_;  // guards what the lanes hand in
  std::condition_variable arrived_;
  FoldedRows waiting_;
  std::vector<int> found_;
  int folded_ = 0;
  int running_ = 0;

  // The printing thread's own.
  int printed_ = 0;
  std::vector<ResultRow> printedRows_;  // for the exports only
  int leftOut_ = 0;

  std::mutex progressMutex_;
  std::mutex laneEndMutex_;
  std::vector<std::string> progress_;

  // Last: its threads end before the rest goes.
  std::unique_ptr<LinkChecker> checker_;
};

}  // namespace

int RunMergedSearch(const MergedRunInput& input) {
  MergedRun run(input);
  return run.Run();
}

}  // namespace brisca::cli
