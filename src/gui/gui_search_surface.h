#pragma once
// The search surface of the main window. A source calls it from its worker thread; every
// write to a control is posted to the GUI thread, and writes that come faster than the
// window repaints are merged (the latest caption, progress and status win), so a fast source
// cannot flood the event loop. The failure box is never merged away.
#include <QPointer>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "search/search_surface.h"

class QProgressBar;
class QPushButton;
class QWidget;

namespace brisca::gui {

class GuiInbox;
class StatusBar;

struct SurfaceControls {
  QPushButton* searchButton = nullptr;  // 按钮1
  QProgressBar* progressBar = nullptr;  // 进度条1
  StatusBar* statusBar = nullptr;       // 状态条1, section 0
  QWidget* window = nullptr;            // parent of the failure box
};

class GuiSearchSurface final : public SearchSurface,
                               public std::enable_shared_from_this<GuiSearchSurface> {
 public:
  // The controls belong to the window that owns `inbox`'s receiver: posted work runs only
  // while that receiver lives.
  GuiSearchSurface(std::shared_ptr<ResultList> results, std::shared_ptr<GuiInbox> inbox,
                   SurfaceControls controls);

  // GUI thread: the search box changed (kept in step with 编辑框1).
  void SetKeyword(std::string gbk);

  std::string Keyword() const override;
  std::string SelectedSite() const override;
  bool StopRequested() const override;
  void ClearStopRequest() override;
  ResultList& Results() override;
  void SetSearchCaption(std::string_view caption) override;
  void SetSearchEnabled(bool enabled) override;
  void SetProgressMaximum(int maximum) override;
  int ProgressMaximum() const override;
  void SetProgressPosition(int position) override;
  void SetStatusText(std::string_view text) override;
  void ShowFailureMessage(std::string_view text) override;
  // Kept for the failure box: its sentence goes below the box's text, its trace behind the
  // box's details button.
  void ReportOutcome(const RunOutcome& outcome) override;

 private:
  struct PendingWrites {
    std::optional<std::string> caption;
    std::optional<bool> enabled;
    std::optional<int> maximum;
    std::optional<int> position;
    std::optional<std::string> status;
  };
  template <typename Write>
  void Merge(Write write);
  void Flush();  // GUI thread

  std::shared_ptr<ResultList> results_;
  std::shared_ptr<GuiInbox> inbox_;
  SurfaceControls controls_;

  mutable std::mutex mutex_;
  std::string keyword_;
  PendingWrites pending_;
  // The outcome of each run now ending without rows, by the thread that runs it (several
  // sources may end at once on this surface); taken by that run's failure box.
  std::map<std::thread::id, RunOutcome> outcomes_;
  bool flushPosted_ = false;
  std::atomic<int> progressMaximum_{100};
};

}  // namespace brisca::gui
