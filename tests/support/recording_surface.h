#pragma once
// A search surface for tests: it records, in one ordered log, everything a source does to
// the window (captions, the Search button's state, progress, status texts, failure
// messages, and the result list's changes), lets the test set the keyword, the site and the
// stop request, and can call a hook after each recorded event, on the source's thread
// (e.g. "press Stop once the third row has its status text").
//
//   RecordingSurface surface;
//   surface.SetKeyword(Gbk("测试"));
//   surface.SetSite("pan.baidu.com");
//   WebSearchProvider(surface);
//   surface.Captions(), surface.Statuses(), surface.Results().Snapshot() ...
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "search/search_surface.h"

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
    RowAppended,  // row
    CellSet,      // row, column, text
  };
  Kind kind;
  std::string text;
  int value = 0;
  int row = -1;
  int column = -1;
};

// One line per event, texts in UTF-8, for readable expectations and failure output:
// "caption 搜索中.", "disabled", "enabled", "maximum 25", "position 3", "status …",
// "failure …", "stop cleared", "list cleared", "row 0 appended", "cell 0,1 …".
std::string Describe(const SurfaceEvent& event);
std::vector<std::string> Describe(const std::vector<SurfaceEvent>& events);

class RecordingSurface final : public SearchSurface {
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

  // SearchSurface
  std::string Keyword() const override;
  std::string SelectedSite() const override;
  bool StopRequested() const override;
  void ClearStopRequest() override;
  ResultList& Results() override { return results_; }
  void SetSearchCaption(std::string_view caption) override;
  void SetSearchEnabled(bool enabled) override;
  void SetProgressMaximum(int maximum) override;
  int ProgressMaximum() const override;
  void SetProgressPosition(int position) override;
  void SetStatusText(std::string_view text) override;
  void ShowFailureMessage(std::string_view text) override;
  void ReportOutcome(const RunOutcome& outcome) override;
  // The verdict the last run reported (not an event: the run's event log stays as it was).
  std::optional<RunOutcome> Outcome() const;

 private:
  void Record(SurfaceEvent event);
  std::vector<std::string> TextsOf(SurfaceEvent::Kind kind) const;

  mutable std::mutex mutex_;
  std::vector<SurfaceEvent> events_;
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
