#pragma once
// A recording front end for tests. It asks for runs with its keyword, site and stop request
// and records, in order, the events each run tells (RunEvents) and, in one ordered log, what
// the window draws from them (captions, the Search button's state, progress, status texts,
// failure messages, the list's rows: Events), drawn by the same RunDrawing the window uses.
// It can call a hook after each drawn event, on the run's thread (e.g. "press Stop once the
// third row has its status text").
//
//   RecordingSurface surface;
//   surface.SetKeyword(Gbk("测试"));
//   surface.SetSite("pan.baidu.com");
//   surface.Run("web");
//   surface.Captions(), surface.Statuses(), surface.Results().Snapshot() ...
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "providers/run_drawing.h"
#include "providers/run_request.h"
#include "providers/search_run.h"
#include "search/result_list.h"

namespace brisca::testkit {

struct SurfaceEvent {
  enum class Kind {
    Caption,           // text
    Enabled,           // value 1 = enabled, 0 = disabled
    ProgressMaximum,   // value
    ProgressPosition,  // value
    Status,            // text
    Failure,           // text
    StopCleared,       // the source cleared the stop request
    ListCleared,
    RowShown,  // row (0-based), text "NUMBER | TITLE | ADDRESS" as the list shows it
  };
  Kind kind;
  std::string text;
  int value = 0;
  int row = -1;
  int column = -1;
};

// One line per event, texts in UTF-8, for readable expectations and failure output:
// "caption 搜索中.", "disabled", "enabled", "maximum 25", "position 3", "status …",
// "failure …", "stop cleared", "list cleared", "row 0 1 | title | address".
std::string Describe(const SurfaceEvent& event);
std::vector<std::string> Describe(const std::vector<SurfaceEvent>& events);

// One line per run event, texts in UTF-8: "started web", "count 25, 3 pages", "page 1",
// "row 1 [web] title | address", "ended 23 rows" (+ ", stopped", ", cut short", ", VERDICT").
std::string Describe(const RunEvent& event);
std::vector<std::string> Describe(const std::vector<RunEvent>& events);

class RecordingSurface final : public RunDisplay {
 public:
  RecordingSurface();
  ~RecordingSurface() override;

  // Test side. Safe to call from any thread, also while a source runs.
  void SetKeyword(std::string gbk);
  void SetSite(std::string host);
  void RequestStop();  // as the Stop button does
  bool StopPending() const;
  // Called after each event is recorded, on the thread that caused it, without a lock held.
  void SetEventHook(std::function<void(const SurfaceEvent&)> hook);

  std::vector<SurfaceEvent> Events() const;
  std::vector<SurfaceEvent> EventsOf(SurfaceEvent::Kind kind) const;
  std::vector<std::string> Captions() const;
  std::vector<std::string> Statuses() const;
  std::vector<std::string> Failures() const;
  std::vector<bool> EnabledStates() const;
  std::vector<int> ProgressPositions() const;
  std::string LastCaption() const;  // empty before any
  std::string LastStatus() const;
  bool SearchEnabled() const;  // true until a source disables the button
  // ProgressMaximum() starts at 100, as a fresh progress bar does.
  int ProgressPositionNow() const;
  int StopTests() const;  // how many times the source read the stop request
  void ClearEvents();     // forget the log (before a second run)

  // The request of a run of `sourceId`: this surface's keyword, site and stop, read at each
  // request as the window's are.
  RunRequest Request(std::string sourceId = "test", RunOptions options = {});
  // What a run of `sourceId` tells: recorded, then drawn. One listener per run.
  RunListener Listener(std::string sourceId = "test");
  // A run of the loaded source `id`, to its end; false for an unknown id.
  bool Run(std::string_view id, RunOptions options = {});
  // A run of `source` as RunSearch makes it.
  void Run(const SourceDescription& source, RunOptions options = {});
  // The events the runs told, in order.
  std::vector<RunEvent> RunEvents() const;
  // Those of the runs of `sourceId` (runs on several threads at once interleave).
  std::vector<RunEvent> RunEventsOf(std::string_view sourceId) const;

  ResultList& Results() { return results_; }
  std::string Keyword() const;
  std::string SelectedSite() const;

  // RunDisplay
  void ShowCaption(std::string_view caption) override;
  void ShowRunning(bool running) override;
  void ShowProgressMaximum(int maximum) override;
  int ProgressMaximum() const override;
  void ShowProgressPosition(int position) override;
  void ShowStatus(std::string_view text) override;
  void ClearRows() override;
  int ShowRow(const RunRow& row) override;
  int RowsShown() const override;
  void ShowFailure(std::string_view text, const std::optional<RunOutcome>& outcome) override;
  // The verdict the last run reported (not an event: the run's event log stays as it was).
  std::optional<RunOutcome> Outcome() const;

 private:
  void Record(SurfaceEvent event);
  std::vector<std::string> TextsOf(SurfaceEvent::Kind kind) const;

  bool StopRequested() const;
  void ClearStopRequest();

  mutable std::mutex mutex_;
  std::vector<SurfaceEvent> events_;
  std::vector<std::pair<std::string, RunEvent>> runEvents_;  // with the run's source
  std::string keyword_;
  std::string site_;
  bool enabled_ = true;
  int maximum_ = 100;
  int position_ = 0;
  std::function<void(const SurfaceEvent&)> hook_;
  std::atomic<bool> stop_{false};
  mutable std::atomic<int> stopTests_{0};
  ResultList results_;
  std::optional<RunOutcome> outcome_;
};

}  // namespace brisca::testkit
