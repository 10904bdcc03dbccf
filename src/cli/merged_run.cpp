#include "cli/merged_run.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "cli/cli_export.h"
#include "cli/lane_surface.h"
#include "cli/link_sites.h"
#include "cli/merged_summary.h"
#include "cli/output_text.h"
#include "cli/row_columns.h"
#include "cli/stop_signals.h"
#include "links/fold_key.h"
#include "links/link_checker.h"
#include "providers/providers.h"
#include "providers/source_registry.h"

namespace brisca::cli {

namespace {

// Hands each row of a result list on once it is complete: a source fills a row's cells
// after appending it, so a row is complete when the next one is appended, and the last one
// when the source has ended (as RowPrinter prints them).
class CompletedRows {
 public:
  using Sink = std::function<void(ResultRow)>;
  CompletedRows(ResultList& list, Sink sink) : list_(list), sink_(std::move(sink)) {
    list_.SetListener([this](const ResultListChange& change) { OnChange(change); });
  }
  ~CompletedRows() { list_.SetListener(nullptr); }
  CompletedRows(const CompletedRows&) = delete;
  CompletedRows& operator=(const CompletedRows&) = delete;

  void Finish() {
    std::lock_guard lock(mutex_);
    HandOnUpTo(list_.RowCount());
  }

 private:
  void OnChange(const ResultListChange& change) {
    std::lock_guard lock(mutex_);
    if (change.kind == ResultListChange::Kind::Cleared) next_ = 0;
    if (change.kind == ResultListChange::Kind::RowAppended) HandOnUpTo(change.row);
  }
  void HandOnUpTo(int endRow) {
    for (; next_ < endRow; ++next_) sink_(list_.Row(next_));
  }

  ResultList& list_;
  const Sink sink_;
  std::mutex mutex_;
  int next_ = 0;
};

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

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
        stop_(input.stopFlag) {}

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
      lanes_.push_back(std::make_unique<LaneSurface>(id, input_.keyword, input_.site, stop_,
                                                     std::move(progress)));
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
  struct Waiting {
    ResultRow row;
    size_t lane = 0;
  };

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

  SourceRoutine RoutineOf(const std::string& id) const {
    if (!several_) return input_.routine ? input_.routine : RoutineFor(options_);
    RunOptions run;
    run.parallel = options_.parallel;
    return [id, run](SearchSurface& surface) { RunSourceById(surface, id, run); };
  }

  // On the lane's own thread.
  void RunLane(size_t lane) {
    LaneSurface& surface = *lanes_[lane];
    {
      CompletedRows rows(surface.Results(),
                         [this, lane](ResultRow row) { Offer(lane, std::move(row)); });
      RoutineOf(surface.Id())(surface);
      rows.Finish();
    }
    if (several_) PrintLaneEnd(surface, "[" + surface.Id() + "] ");
    std::lock_guard lock(mutex_);
    --running_;
    arrived_.notify_one();
  }

  // A complete row of `lane`, in that source's order; rows of different sources come in
  // the order they are complete.
  void Offer(size_t lane, ResultRow row) {
    std::lock_guard lock(mutex_);
    ++found_[lane];
    if (several_) {
      if (std::optional<std::string> key = FoldKey(row.address())) {
        if (!seen_.insert(std::move(*key)).second) {
          ++folded_;
          return;
        }
      }
    }
    // Handed in under the lock, so the checks come back in the order of waiting_.
    if (checker_) checker_->Submit(row.address());
    waiting_.push_back({std::move(row), lane});
    arrived_.notify_one();
  }

  // On the calling thread, until every source has ended and every row is printed. After a
  // second Ctrl+C the rows handed on so far are printed (their checks were given up at the
  // first), then the process ends without waiting for the sources.
  void PrintRows() {
    for (;;) {
      Waiting next;
      {
        std::unique_lock lock(mutex_);
        if (waiting_.empty()) {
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
          return !waiting_.empty() || running_ == 0 || repeated;
        })) {
        }
        if (waiting_.empty()) {
          if (running_ != 0 && repeated) {
            console_.FlushRows();
            EndAfterRepeatedStop();
          }
          return;
        }
        next = std::move(waiting_.front());
        waiting_.pop_front();
      }
      RowExtras extras;
      if (several_) extras.source = lanes_[next.lane]->Id();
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
      next.row.cells[0] = std::to_string(printedRows_.size() + 1);
      console_.PrintRow(FormatRowWithExtras(next.row, extras, encoding_, options_.format));
      // A row that waited for its link check goes out at once: the next may wait long.
      if (checker_) console_.FlushRows();
      printedRows_.push_back(std::move(next.row));
    }
  }

  // The failure message when the source found nothing, then its summary.
  void PrintLaneEnd(LaneSurface& surface, const std::string& prefix) {
    // Sources end on their own threads: one source's lines stay together.
    std::lock_guard lock(laneEndMutex_);
    if (surface.Results().RowCount() == 0) {
      if (const std::optional<std::string> failure = surface.FailureMessage()) {
        for (const std::string& line : SplitLines(*failure)) {
          // The message's blank lines are left out: a bare "[ID] " would tell nothing.
          if (line.empty() && !prefix.empty()) continue;
          console_.PrintError(LiteralToOutput(prefix, encoding_) + ToOutput(line, encoding_));
        }
      }
    }
    // Why it found nothing, just before its final status, as a single run says it.
    const std::string sentence = surface.VerdictSentence();
    if (surface.Results().RowCount() == 0 && !sentence.empty()) {
      console_.PrintError(LiteralToOutput(prefix, encoding_) + ToOutput(sentence, encoding_));
    }
    const std::string status = OneLine(surface.StatusText());
    if (!status.empty()) {
      console_.PrintError(LiteralToOutput(prefix, encoding_) + ToOutput(status, encoding_));
    }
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
      counts.printed = static_cast<int>(printedRows_.size());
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
    return printedRows_.empty() ? kExitNoRows : kExitFound;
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
  std::deque<Waiting> waiting_;
  std::set<std::string, std::less<>> seen_;
  std::vector<int> found_;
  int folded_ = 0;
  int running_ = 0;

  // The printing thread's own.
  std::vector<ResultRow> printedRows_;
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
