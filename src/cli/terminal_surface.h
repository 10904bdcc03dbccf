#pragma once
// The search surface of brisca-cli: the keyword and site come from the command line, the stop
// request from the signal handlers, and what the window would show goes to the console.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "cli/console.h"
#include "search/search_surface.h"

namespace brisca::cli {

class TerminalSurface : public SearchSurface {
 public:
  // `keyword` and `site` are GBK. `stopFlag` is shared with whoever requests the stop (the
  // signal handlers), so it must be lock-free.
  TerminalSurface(std::string keyword, std::string site, std::atomic<int>& stopFlag,
                  Console& console, OutputEncoding encoding);

  std::string Keyword() const override { return keyword_; }
  std::string SelectedSite() const override { return site_; }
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

  // What the run left behind (GBK).
  std::string StatusText() const;
  std::optional<std::string> FailureMessage() const;
  // The verdict of the last run; nullopt when the routine reported none.
  std::optional<RunOutcome> Outcome() const;

 private:
  void RedrawLocked();

  const std::string keyword_;
  const std::string site_;
  std::atomic<int>& stopFlag_;
  Console& console_;
  const OutputEncoding encoding_;
  ResultList results_;

  mutable std::mutex mutex_;
  std::string caption_;
  int maximum_ = 100;  // a fresh progress bar's maximum
  int position_ = 0;
  std::string status_;
  std::optional<std::string> failure_;
  std::optional<RunOutcome> outcome_;
};

}  // namespace brisca::cli
