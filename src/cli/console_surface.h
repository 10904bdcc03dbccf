#pragma once
// What brisca-cli's displays of a run have in common: the window's progress state kept under
// a lock, drawn on the console as it changes (RunDrawing makes the same calls the window
// gets), the rows counted as they are shown, and what the run left behind for its closing
// lines. How a change and a row are drawn is each display's own.
#include <mutex>
#include <optional>
#include <string>

#include "cli/console.h"
#include "providers/run_drawing.h"

namespace brisca::cli {

class ConsoleSurface : public RunDisplay {
 public:
  ConsoleSurface() = default;
  ConsoleSurface(const ConsoleSurface&) = delete;
  ConsoleSurface& operator=(const ConsoleSurface&) = delete;

  // What the run on this display is told: each event is drawn, its end kept. One run.
  RunListener Listener();

  void ShowCaption(std::string_view caption) override;
  void ShowProgressMaximum(int maximum) override;
  int ProgressMaximum() const override;
  void ShowProgressPosition(int position) override;
  void ShowStatus(std::string_view text) override;
  void ClearRows() override;
  int ShowRow(const RunRow& row) override;
  int RowsShown() const override;
  void ShowFailure(std::string_view text, const std::optional<RunOutcome>& outcome) override;

  // What the run left behind (GBK).
  std::string StatusText() const;
  std::optional<std::string> FailureMessage() const;
  // The verdict of the run; nullopt when the routine reported none.
  std::optional<RunOutcome> Outcome() const;

  // The closing lines on standard error, each after `prefix` (ASCII): the failure message
  // of a run that found nothing (its blank lines left out after a prefix, where a bare
  // prefix would tell nothing); then the verdict's sentence of such a run and the final
  // status text, on one line.
  void PrintFailureLines(Console& console, OutputEncoding encoding, std::string_view prefix) const;
  void PrintClosingLines(Console& console, OutputEncoding encoding, std::string_view prefix) const;

 protected:
  // The state a change is drawn from.
  struct Progress {
    const std::string& caption;
    int position;
    int maximum;
    const std::string& status;
  };
  enum class Change { Caption, Progress, Status };
  // Called after each change with the lock held; an override may release it.
  virtual void Changed(const Progress& progress, Change change,
                       std::unique_lock<std::mutex>& lock) = 0;
  // A ready row, numbered `row.number` in the run's order; on the run's thread.
  virtual void RowShown(const RunRow& row) = 0;

 private:
  void Notify(Change change, std::unique_lock<std::mutex>& lock);

  RunDrawing drawing_{*this};

  mutable std::mutex mutex_;
  std::string caption_;
  int maximum_ = 100;  // a fresh progress bar's maximum
  int position_ = 0;
  std::string status_;
  int rows_ = 0;
  std::optional<std::string> failure_;
  std::optional<RunOutcome> outcome_;
};

// `text` with its line ends made spaces: a closing line is one line.
std::string OneLine(std::string text);

}  // namespace brisca::cli
