#pragma once
// How a front end draws a run from its events: the Search button's caption and running state,
// the progress bar, the status text, the rows and, at the end of an empty run, the failure
// message. The texts are built here and in search_texts.h alone, so the window and the
// terminal show the same bytes. A front end implements the display; RunDrawing calls it.
#include <optional>
#include <string>
#include <string_view>

#include "search/run_events.h"

namespace brisca {

// What a front end shows of a run. Called on the run's thread, in the order of the run.
class RunDisplay {
 public:
  virtual ~RunDisplay() = default;

  // The Search button: its caption is the progress indicator; it is disabled while a run is
  // in progress (`running`).
  virtual void ShowCaption(std::string_view caption) { (void)caption; }
  virtual void ShowRunning(bool running) { (void)running; }
  virtual void ShowProgressMaximum(int maximum) { (void)maximum; }
  // The progress maximum now (a display shared by several runs keeps one bar).
  virtual int ProgressMaximum() const = 0;
  virtual void ShowProgressPosition(int position) { (void)position; }
  // Section 0 of the status bar.
  virtual void ShowStatus(std::string_view text) { (void)text; }
  // The list: emptied when a run starts; a ready row shown. Returns the rows the list shows
  // now, which the status text and the progress count (a list shared by several runs counts
  // every run's rows).
  virtual void ClearRows() {}
  virtual int ShowRow(const RunRow& row) = 0;
  virtual int RowsShown() const = 0;
  // The failure message box (error icon) at the end of a run that left the list empty, with
  // the run's outcome when it has one.
  virtual void ShowFailure(std::string_view text, const std::optional<RunOutcome>& outcome) {
    (void)text;
    (void)outcome;
  }
};

// One run's drawing: remembers the run's pacing and count between its events.
class RunDrawing {
 public:
  explicit RunDrawing(RunDisplay& display) : display_(display) {}
  void Draw(const RunEvent& event);

 private:
  void Caption(int dots);
  void Idle();  // the button at rest, the bar full

  RunDisplay& display_;
  RunPacing pacing_;
  std::string countText_ = "0";
  int count_ = 0;
};

}  // namespace brisca
