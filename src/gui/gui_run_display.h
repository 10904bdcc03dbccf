#pragma once
// How the main window draws its runs. A run tells its events on its worker thread; RunDrawing
// turns them into the calls below, and every write to a control is posted to the GUI thread.
// Writes that come faster than the window repaints are merged (the latest caption, progress
// and status win), so a fast source cannot flood the event loop. The failure box is never
// merged away. Several runs may draw on the one display at once (several sources ticked).
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "providers/run_drawing.h"
#include "search/result_list.h"

class QProgressBar;
class QPushButton;
class QWidget;

namespace brisca::gui {

class GuiInbox;
class StatusBar;

struct SurfaceControls {
  QPushButton* searchButton = nullptr;  // 按钮1
  QPushButton* stopButton = nullptr;    // 按钮3: enabled only while a search runs
  QProgressBar* progressBar = nullptr;  // 进度条1
  StatusBar* statusBar = nullptr;       // 状态条1, section 0
  QWidget* window = nullptr;            // parent of the failure box
};

class GuiRunDisplay final : public RunDisplay, public std::enable_shared_from_this<GuiRunDisplay> {
 public:
  // The controls belong to the window that owns `inbox`'s receiver: posted work runs only
  // while that receiver lives.
  GuiRunDisplay(std::shared_ptr<ResultList> results, std::shared_ptr<GuiInbox> inbox,
                SurfaceControls controls);

  void ShowCaption(std::string_view caption) override;
  // Sets SearchRunning at once: the export asks whether a run is going on before the button
  // has been redrawn. Search is disabled and Stop enabled while it runs, and the other way
  // round after it.
  void ShowRunning(bool running) override;
  void ShowProgressMaximum(int maximum) override;
  int ProgressMaximum() const override;
  void ShowProgressPosition(int position) override;
  void ShowStatus(std::string_view text) override;
  void ClearRows() override;
  int ShowRow(const RunRow& row) override;
  int RowsShown() const override;
  // The run's verdict sentence comes first in the box, then the box's text, the trace behind
  // the box's details button.
  void ShowFailure(std::string_view text, const std::optional<RunOutcome>& outcome) override;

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
  PendingWrites pending_;
  bool flushPosted_ = false;
  std::atomic<int> progressMaximum_{100};
};

// The search box's text as the runs read it: kept in step with 编辑框1 by the GUI thread,
// copied under a lock both ways.
class SharedKeyword {
 public:
  void Set(std::string gbk);
  std::string Get() const;

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

}  // namespace brisca::gui
