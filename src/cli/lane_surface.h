#pragma once
// One source's surface in a brisca-cli run of several sources side by side: its own result
// list, caption, progress and status, while the stop request is the run's, so one Ctrl+C
// stops every source.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "parallel/stop_predicate.h"
#include "search/search_surface.h"

namespace brisca::cli {

// The run's stop request. A source clears the request it acts on; with several sources the
// first one to act would hide it from the others, so the request is latched here once seen.
class RunStop {
 public:
  explicit RunStop(std::atomic<int>& flag) : flag_(flag) {}
  bool Requested() const;
  // After the run: the request was acted on, as a single source clears it.
  void Clear();
  // For the run's helpers (the link checks).
  StopPredicate Predicate() const {
    return [this] { return Requested(); };
  }

 private:
  std::atomic<int>& flag_;
  mutable std::atomic<bool> latched_{false};
};

class LaneSurface : public SearchSurface {
 public:
  // Called after each change of caption or progress with the lane's part of the progress
  // line (GBK); may be empty.
  using ProgressListener = std::function<void(const std::string&)>;

  // `keyword` and `site` are GBK.
  LaneSurface(std::string id, std::string keyword, std::string site, const RunStop& stop,
              ProgressListener progress);

  std::string Keyword() const override { return keyword_; }
  std::string SelectedSite() const override { return site_; }
  bool StopRequested() const override { return stop_.Requested() && !actedOnStop_.load(); }
  void ClearStopRequest() override { actedOnStop_.store(true); }
  ResultList& Results() override { return results_; }
  void SetSearchCaption(std::string_view caption) override;
  void SetSearchEnabled(bool) override {}
  void SetProgressMaximum(int maximum) override;
  int ProgressMaximum() const override;
  void SetProgressPosition(int position) override;
  void SetStatusText(std::string_view text) override;
  void ShowFailureMessage(std::string_view text) override;
  void ReportOutcome(const RunOutcome& outcome) override;

  const std::string& Id() const { return id_; }
  std::string StatusText() const;
  std::optional<std::string> FailureMessage() const;
  // The verdict's sentence of the source's run (GBK); empty when none was reported.
  std::string VerdictSentence() const;

 private:
  void Changed(std::unique_lock<std::mutex>& lock);  // tells the listener, `lock` released

  const std::string id_;
  const std::string keyword_;
  const std::string site_;
  const RunStop& stop_;
  const ProgressListener progress_;
  std::atomic<bool> actedOnStop_{false};
  ResultList results_;

  mutable std::mutex mutex_;
  std::string caption_;
  int maximum_ = 100;  // a fresh progress bar's maximum
  int position_ = 0;
  std::string status_;
  std::optional<std::string> failure_;
  std::string verdictSentence_;
};

}  // namespace brisca::cli
