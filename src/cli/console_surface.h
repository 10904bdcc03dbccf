#pragma once
// What brisca-cli's search surfaces have in common: the keyword and site of the command line,
// a result list, and the window's progress state kept under a lock, to be drawn on the
// console as it changes and read when the run has ended. The stop request, and how a change
// is drawn, are each surface's own.
#include <mutex>
#include <optional>
#include <string>

#include "search/search_surface.h"

namespace brisca::cli {

class ConsoleSurface : public SearchSurface {
 public:
  std::string Keyword() const override { return keyword_; }
  std::string SelectedSite() const override { return site_; }
  ResultList& Results() override { return results_; }
  void SetSearchCaption(std::string_view caption) override;
  // The enabled state only tells the window's user whether a run is going on; the terminal
  // knows that already.
  void SetSearchEnabled(bool) override {}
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

 protected:
  // `keyword` and `site` are GBK.
  ConsoleSurface(std::string keyword, std::string site);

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

 private:
  void Notify(Change change, std::unique_lock<std::mutex>& lock);

  const std::string keyword_;
  const std::string site_;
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
