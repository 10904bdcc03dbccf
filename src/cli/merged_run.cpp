#include "cli/merged_run.h"

#include <memory>
#include <mutex>
#include <vector>

#include "cli/cli_export.h"
#include "cli/lane_surface.h"
#include "cli/output_text.h"
#include "cli/row_columns.h"
#include "cli/stop_signals.h"
#include "providers/merged_summary.h"
#include "providers/run_source.h"
#include "providers/side_by_side_run.h"

namespace brisca::cli {

namespace {

class MergedRun {
 public:
  explicit MergedRun(const MergedRunInput& input)
      : input_(input),
        options_(input.options),
        encoding_(options_.encoding),
        several_(options_.sourceIds.size() > 1),
        console_(input.streams, encoding_),
        run_(Setup(input), input.stopFlag) {}

  int Run() {
    // A second Ctrl+C prints the rows handed on so far before the process ends (PrintRows).
    DeferRepeatedStop();
    for (size_t index = 0; index < run_.Lanes(); ++index) {
      // Without a progress line on the console the lanes build none.
      std::function<void(const std::string&)> progress;
      if (console_.ShowsProgress()) {
        progress = [this, index](const std::string& part) { ShowProgress(index, part); };
      }
      lanes_.push_back(std::make_unique<LaneSurface>(
          run_.IdOf(index), std::move(progress),
          [this, index](const RunRow& row) { run_.Offer(index, row); }));
    }
    progress_.assign(lanes_.size(), std::string());
    run_.Start([this](size_t lane) { RunLane(lane); });
    PrintRows();
    run_.Finish();
    console_.EndProgress();
    return Close();
  }

 private:
  static SideBySideSetup Setup(const MergedRunInput& input) {
    SideBySideSetup setup;
    const Options& options = input.options;
    setup.sourceIds = options.sourceIds.size() > 1 ? options.sourceIds
                                                   : std::vector<std::string>{options.sourceId};
    setup.checkLinks = options.checkLinks;
    setup.linkTimeoutSeconds = options.linkTimeoutSeconds;
    setup.proxy = ProxyOfRun(options);
    setup.linkFetch = input.linkFetch;
    setup.linkTrace = input.linkTrace;
    return setup;
  }

  // On the lane's own thread.
  void RunLane(size_t lane) {
    LaneSurface& surface = *lanes_[lane];
    RunRequest request = RequestFor(surface.Id(), options_, input_.keyword, input_.site);
    request.stop = run_.LaneStop(lane);
    const RunRoutine& routine =
        !several_ && input_.routine ? input_.routine : RunRoutine(RunSource);
    routine(request, surface.Listener());
    if (several_) PrintLaneEnd(surface, "[" + surface.Id() + "] ");
  }

  // On the calling thread, until every source has ended and every row is printed. After a
  // second Ctrl+C the rows handed on so far are printed (their checks were given up at the
  // first), then the process ends without waiting for the sources.
  void PrintRows() {
    for (;;) {
      std::optional<FoldedRow> taken =
          run_.TakeRow([this] { console_.FlushRows(); }, [] { return RepeatedStopRequested(); });
      if (!taken) {
        if (run_.LanesRunning()) {
          console_.FlushRows();
          EndAfterRepeatedStop();
        }
        return;
      }
      FoldedRow& next = *taken;
      // A printed row names the source that found it first.
      RowExtras extras;
      if (several_) extras.source = next.row.sourceId;
      if (options_.checkLinks) {
        const std::optional<LinkCheck> check = run_.TakeCheck();
        const LinkState state = check ? check->state : LinkState::Unknown;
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
      if (options_.checkLinks) console_.FlushRows();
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
      MergedCounts counts = run_.Counts();
      counts.printed = printed_;
      counts.aliveOnly = options_.aliveOnly;
      counts.leftOut = leftOut_;
      console_.PrintError(ToOutput(MergedSummaryLine(counts), encoding_));
    } else {
      if (options_.aliveOnly) console_.PrintError(ToOutput(LeftOutLine(leftOut_), encoding_));
      PrintLaneEnd(*lanes_.front(), "");
    }
    run_.Stop().Clear();
    if (exportFailed) return kExitExportFailed;
    return printed_ == 0 ? kExitNoRows : kExitFound;
  }

  const MergedRunInput& input_;
  const Options& options_;
  const OutputEncoding encoding_;
  const bool several_;
  Console console_;
  std::vector<std::unique_ptr<LaneSurface>> lanes_;

  // The printing thread's own.
  int printed_ = 0;
  std::vector<ResultRow> printedRows_;  // for the exports only
  int leftOut_ = 0;

  std::mutex progressMutex_;
  std::mutex laneEndMutex_;
  std::vector<std::string> progress_;

  // Last: its lanes and checks end before the rest goes.
  SideBySideRun run_;
};

}  // namespace

int RunMergedSearch(const MergedRunInput& input) {
  MergedRun run(input);
  return run.Run();
}

}  // namespace brisca::cli
