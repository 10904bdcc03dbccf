#include "gui/window_run.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "gui/gui_run_display.h"
#include "gui/window_state.h"
#include "providers/merged_summary.h"
#include "providers/run_drawing.h"
#include "providers/search_texts.h"
#include "providers/side_by_side_run.h"
#include "text/gbk.h"

namespace brisca::gui {

namespace {

RowLinkMark MarkOf(LinkState state) {
  switch (state) {
    case LinkState::Alive:
      return RowLinkMark::Alive;
    case LinkState::Dead:
      return RowLinkMark::Dead;
    case LinkState::Unknown:
      return RowLinkMark::Unknown;
    case LinkState::NotALink:
      break;
  }
  return RowLinkMark::None;
}

// What every lane has drawn so far, and what the window shows of it (see window_run.h). Each
// lane writes from its own thread; the window's display merges the writes.
class LaneBoard {
 public:
  LaneBoard(GuiRunDisplay& display, const std::vector<std::string>& ids, std::string skipped)
      : display_(display), skipped_(std::move(skipped)), lanes_(ids.size()) {
    for (size_t lane = 0; lane < ids.size(); ++lane) lanes_[lane].id = ids[lane];
  }

  void Caption(size_t lane, std::string_view caption) {
    std::lock_guard lock(mutex_);
    if (!Several()) {
      display_.ShowCaption(caption);
      return;
    }
    // A source that ends shows the idle caption; the others still run.
    const bool idle = caption == IdleCaption();
    lanes_[lane].caption = idle ? std::string() : std::string(caption);
    if (!idle) display_.ShowCaption(caption);
    ShowPartsLocked();
  }
  void Maximum(size_t lane, int maximum) {
    std::lock_guard lock(mutex_);
    lanes_[lane].maximum = maximum;
    display_.ShowProgressMaximum(SumLocked(&Lane::maximum));
    if (Several()) ShowPartsLocked();
  }
  int MaximumOf(size_t lane) const {
    std::lock_guard lock(mutex_);
    return lanes_[lane].maximum;
  }
  void Position(size_t lane, int position) {
    std::lock_guard lock(mutex_);
    lanes_[lane].position = position;
    display_.ShowProgressPosition(SumLocked(&Lane::position));
    if (Several()) ShowPartsLocked();
  }
  void Status(size_t lane, std::string_view text) {
    std::lock_guard lock(mutex_);
    lanes_[lane].status = std::string(text);
    if (!Several()) display_.ShowStatus(text);
  }
  // The lane's run is over; the search is not until the last check.
  void Ended(size_t lane) {
    std::lock_guard lock(mutex_);
    lanes_[lane].ended = true;
    for (const Lane& each : lanes_) {
      if (!each.ended) return;
    }
    display_.ShowCaption(IdleCaption());
  }
  void Failure(size_t lane, std::string_view text, const std::optional<RunOutcome>& outcome) {
    std::lock_guard lock(mutex_);
    lanes_[lane].failure = std::string(text);
    lanes_[lane].outcome = outcome;
  }

  // After the last check: the closing text, the controls at rest, the failure box.
  void End(MergedCounts counts, int rows, const std::optional<LinkTally>& tally) {
    std::lock_guard lock(mutex_);
    std::string text;
    if (Several()) {
      counts.printed = rows;
      text = MergedSummaryLine(counts);
    } else {
      text = lanes_.front().status;
    }
    if (tally) text += LinkTallyText(*tally);
    display_.ShowStatus(WithSkipped(text));
    display_.ShowCaption(IdleCaption());
    display_.ShowProgressPosition(SumLocked(&Lane::maximum));
    display_.ShowRunning(false);
    if (rows != 0) return;
    if (!Several()) {
      if (lanes_.front().failure)
        display_.ShowFailure(*lanes_.front().failure, lanes_.front().outcome);
      return;
    }
    // Several sources found nothing: one box, with what each of them says.
    RunOutcome outcome;
    for (const Lane& lane : lanes_) {
      if (!lane.outcome) continue;
      if (!outcome.sentence.empty()) outcome.sentence += "\r\n";
      outcome.sentence += "[" + lane.id + "] " + lane.outcome->sentence;
      if (!outcome.trace.empty()) outcome.trace += "\n\n";
      outcome.trace += "[" + lane.id + "]\n" + lane.outcome->trace;
    }
    display_.ShowFailure(FailureMessageText(), outcome);
  }

 private:
  struct Lane {
    std::string id;
    std::string caption;  // the last one a running lane showed
    int maximum = 0;
    int position = 0;
    std::string status;
    bool ended = false;
    std::optional<std::string> failure;
    std::optional<RunOutcome> outcome;
  };
  bool Several() const { return lanes_.size() > 1; }
  int SumLocked(int Lane::*field) const {
    int sum = 0;
    for (const Lane& lane : lanes_) sum += lane.*field;
    return sum;
  }
  // Section 0 while several run: each lane's part, then the sources skipped.
  void ShowPartsLocked() {
    std::string text;
    for (const Lane& lane : lanes_) {
      if (!text.empty()) text += "  ";
      text += LaneProgressText(lane.id, lane.caption, lane.position, lane.maximum);
    }
    display_.ShowStatus(WithSkipped(text));
  }

  std::string WithSkipped(const std::string& text) const {
    if (skipped_.empty()) return text;
    return text.empty() ? skipped_ : text + Gbk("丨") + skipped_;
  }

  GuiRunDisplay& display_;
  const std::string skipped_;
  mutable std::mutex mutex_;
  std::vector<Lane> lanes_;
};

// One lane's display: its drawing goes to the board, its rows to the run.
class LaneDisplay final : public RunDisplay {
 public:
  LaneDisplay(LaneBoard& board, SideBySideRun& run, size_t lane)
      : board_(board), run_(run), lane_(lane) {}

  void ShowCaption(std::string_view caption) override { board_.Caption(lane_, caption); }
  void ShowRunning(bool running) override {
    if (!running) board_.Ended(lane_);
  }
  void ShowProgressMaximum(int maximum) override { board_.Maximum(lane_, maximum); }
  int ProgressMaximum() const override { return board_.MaximumOf(lane_); }
  void ShowProgressPosition(int position) override { board_.Position(lane_, position); }
  void ShowStatus(std::string_view text) override { board_.Status(lane_, text); }
  // The list was emptied when the search started.
  void ClearRows() override {}
  // The lane's own rows count for its status text and progress.
  int ShowRow(const RunRow& row) override {
    run_.Offer(lane_, row);
    return ++rows_;
  }
  int RowsShown() const override { return rows_.load(); }
  void ShowFailure(std::string_view text, const std::optional<RunOutcome>& outcome) override {
    board_.Failure(lane_, text, outcome);
  }

 private:
  LaneBoard& board_;
  SideBySideRun& run_;
  const size_t lane_;
  std::atomic<int> rows_{0};
};

// The search, on its own thread: the lanes side by side, the rows' checks taken in order.
void RunInWindow(const WindowRunSetup& setup, GuiRunDisplay& display, ResultList& results) {
  LaneBoard board(display, setup.sourceIds, setup.skipped);
  // Which list row each new file went to, by its place among them.
  std::mutex rowsMutex;
  std::vector<int> rowOf;
  const auto listRow = [&](size_t index) {
    std::lock_guard lock(rowsMutex);
    return index < rowOf.size() ? rowOf[index] : -1;
  };
  RowSink sink;
  sink.joined = [&](size_t, const RunRow& row, bool checked) {
    const int shown = results.AppendRow(row) - 1;
    if (checked) results.SetLinkMark(shown, RowLinkMark::Checking);
    std::lock_guard lock(rowsMutex);
    rowOf.push_back(shown);
  };
  sink.folded = [&](size_t index, const RunRow& row) {
    results.AddSource(listRow(index), row.sourceId);
  };
  SideBySideSetup side;
  side.sourceIds = setup.sourceIds;
  side.checkLinks = setup.checkLinks;
  side.linkTimeoutSeconds = setup.linkTimeoutSeconds;
  side.proxy = setup.proxy;
  SideBySideRun run(std::move(side), StopRequested, std::move(sink));
  std::vector<std::unique_ptr<LaneDisplay>> lanes;
  for (size_t lane = 0; lane < run.Lanes(); ++lane) {
    lanes.push_back(std::make_unique<LaneDisplay>(board, run, lane));
  }
  run.Start([&](size_t lane) {
    RunRequest request;
    request.sourceId = run.IdOf(lane);
    request.keyword = setup.keyword;
    request.site = setup.site;
    request.stop = run.LaneStop(lane);
    request.options.proxy = setup.proxy;
    RunDrawing drawing(*lanes[lane]);
    setup.routines[lane](request, [&drawing](const RunEvent& event) { drawing.Draw(event); });
  });
  LinkTally tally;
  int rows = 0;
  while (run.TakeRow()) {
    const int row = listRow(static_cast<size_t>(rows++));
    const std::optional<LinkCheck> check = run.TakeCheck();
    if (!check || check->state == LinkState::NotALink) continue;
    results.SetLinkMark(row, MarkOf(check->state));
    if (check->state == LinkState::Alive) ++tally.alive;
    if (check->state == LinkState::Dead) ++tally.dead;
    if (check->state == LinkState::Unknown) ++tally.unknown;
  }
  run.Finish();
  board.End(run.Counts(), rows, setup.checkLinks ? std::optional(tally) : std::nullopt);
  // The stop was acted on, as a single source clears it.
  run.Stop().Clear();
}

}  // namespace

bool StartWindowRun(WindowRunSetup setup, std::shared_ptr<GuiRunDisplay> display,
                    std::shared_ptr<ResultList> results) {
  // A Stop pressed between runs is not meant for this one.
  StopRequested.store(0);
  display->ClearRows();
  display->ShowStatus(setup.skipped);
  display->ShowProgressPosition(0);
  display->ShowRunning(true);
  try {
    std::thread([setup = std::move(setup), display, results] {
      RunInWindow(setup, *display, *results);
    }).detach();
  } catch (const std::system_error&) {
    display->ShowRunning(false);
    return false;
  }
  return true;
}

std::string SkippedSourcesText(const std::vector<std::string>& ids) {
  if (ids.empty()) return {};
  std::string text = Gbk("未设置网站，跳过：");
  for (size_t i = 0; i < ids.size(); ++i) text += (i == 0 ? "" : " ") + ids[i];
  return text;
}

}  // namespace brisca::gui
