#include "gui/export_window_run.h"

#include <QCoreApplication>
#include <QPointer>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include "export/export_failure_text.h"
#include "gui/export_window.h"
#include "gui/export_window_widget.h"
#include "gui/gui_inbox.h"
#include "gui/message_box.h"
#include "gui/window_state.h"
#include "gui/window_texts.h"
#include "text/gbk.h"

namespace brisca::gui {

namespace {

// GUI-thread state: the run going on and the window that started it (gone once closed).
int runningExports = 0;
QPointer<ExportWindow> runWindow;

std::function<void(int)>& RowObserver() {
  static std::function<void(int)> observer;
  return observer;
}

// Work from an export thread reaches the GUI thread here. The receiver belongs to the
// application object, not to a window, so a run's end is handled after its window is gone.
std::shared_ptr<GuiInbox> ExportInbox() {
  static std::shared_ptr<GuiInbox> inbox;
  if (!inbox || inbox->Receiver() == nullptr) {
    inbox = GuiInbox::Create(QCoreApplication::instance());
  }
  return inbox;
}

// Shared by the export thread and the work it posts; nothing of Qt in it.
struct RunProgress {
  std::atomic<int> rowsHandled{0};
  std::atomic<bool> updatePosted{false};  // one progress update queued at a time
};

void PostProgress(const std::shared_ptr<RunProgress>& progress, GuiInbox& inbox, int handled) {
  progress->rowsHandled.store(handled);
  if (progress->updatePosted.exchange(true)) return;  // the queued update will read it
  inbox.Post([progress] {
    progress->updatePosted.store(false);  // before reading, so no later value is lost
    if (runWindow) runWindow->ShowProgress(progress->rowsHandled.load());
  });
}

void HandleRunEnd(const ExportReport& report) {
  --runningExports;
  QPointer<ExportWindow> window = runWindow;
  runWindow = nullptr;
  if (window) window->ShowRunEnded(report);
  if (auto* open = static_cast<ExportWindow*>(CurrentExportWindow())) open->RefreshPictureButtons();
  static const std::string kCaption = Gbk(texts::kBoxCaption);
  const std::string numbering = ExportNumberingText(report);
  if (!report.succeeded()) {
    std::string text = ExportFailureText(report);
    if (!numbering.empty()) text += "\r\n\r\n" + numbering;
    ShowMessageBox(window, text, kCaption, BoxIcon::Error);
  } else if (!numbering.empty()) {
    ShowMessageBox(window, numbering, kCaption, BoxIcon::Information);
  }
}

}  // namespace

int RunningExports() {
  return runningExports;
}

void SetExportRowObserver(std::function<void(int rowsHandled)> observer) {
  RowObserver() = std::move(observer);
}

void LaunchExportRun(ExportWindow* window, ExportLayout layout, std::vector<ResultRow> rows,
                     std::filesystem::path folder) {
  auto inbox = ExportInbox();
  auto progress = std::make_shared<RunProgress>();
  ++runningExports;
  runWindow = window;
  const std::filesystem::path target = folder;
  try {
    std::thread([inbox, progress, layout, rows = std::move(rows), folder = std::move(folder),
                 observer = RowObserver()] {
      ExportControl control{ExportStopRequested, [&](int handled) {
                              PostProgress(progress, *inbox, handled);
                              if (observer) observer(handled);
                            }};
      ExportReport report = layout == ExportLayout::OneFile
                                ? ExportAllToOneFile(rows, folder, control)
                                : ExportOneFilePerRow(rows, folder, control);
      inbox->Post([report = std::move(report)] { HandleRunEnd(report); });
    }).detach();
  } catch (const std::system_error& failure) {
    // No thread to be had: the run ends at once, having written nothing, and says so.
    ExportReport report;
    report.layout = layout;
    report.failedFiles = 1;
    report.firstFailedFile = target;
    report.firstError = failure.code();
    HandleRunEnd(report);
  }
}

}  // namespace brisca::gui
