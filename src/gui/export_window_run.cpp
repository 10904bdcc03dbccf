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
#include "gui/shell_actions.h"
#include "gui/window_state.h"
#include "gui/window_texts.h"
#include "text/file_names.h"
#include "text/gbk.h"

namespace brisca::gui {

namespace {

// The closing message: the number of files, then the folder on a line of its own; and its
// button.
constexpr char kDoneBefore[] = "导出完成！共写入 ";
constexpr char kDoneAfter[] = " 个文件，保存在文件夹：";
constexpr char kOpenFolder[] = "打开文件夹";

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

// The closing message of an export that wrote all it was to: the folder, the files, and a
// button that opens the folder.
void ShowRunDone(QWidget* window, const ExportReport& report, const std::filesystem::path& folder,
                 const std::string& numbering) {
  static const std::string kCaption = Gbk(texts::kBoxCaption);
  static const std::string openFolder = Gbk(kOpenFolder);
  std::string text = Gbk(kDoneBefore) + std::to_string(report.filesWritten) + Gbk(kDoneAfter) +
                     "\r\n" + GbkFromPath(folder);
  if (!numbering.empty()) text += "\r\n\r\n" + numbering;
  const BoxAnswer answer = ShowMessageBox(window, text, kCaption, BoxIcon::Information,
                                          BoxExtras{{}, {}, {}, openFolder});
  if (answer.actionPressed) OpenFolder(folder);
}

void HandleRunEnd(const ExportReport& report, const std::filesystem::path& folder) {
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
  } else if (!report.stopped) {
    ShowRunDone(window, report, folder, numbering);
  } else if (!numbering.empty()) {
    // Stopped: the stop's own box said so; only the numbered names are news.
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

void LaunchExportRun(ExportWindow* window, ExportLayout layout, ExportEncoding encoding,
                     std::vector<ResultRow> rows, std::filesystem::path folder) {
  auto inbox = ExportInbox();
  auto progress = std::make_shared<RunProgress>();
  ++runningExports;
  runWindow = window;
  const std::filesystem::path target = folder;
  try {
    std::thread([inbox, progress, layout, encoding, rows = std::move(rows),
                 folder = std::move(folder), observer = RowObserver()] {
      ExportControl control{ExportStopRequested, [&](int handled) {
                              PostProgress(progress, *inbox, handled);
                              if (observer) observer(handled);
                            }};
      ExportReport report = layout == ExportLayout::OneFile
                                ? ExportAllToOneFile(rows, folder, control, encoding)
                                : ExportOneFilePerRow(rows, folder, control, encoding);
      inbox->Post([report = std::move(report), folder] { HandleRunEnd(report, folder); });
    }).detach();
  } catch (const std::system_error& failure) {
    // No thread to be had: the run ends at once, having written nothing, and says so.
    ExportReport report;
    report.layout = layout;
    report.failedFiles = 1;
    report.firstFailedFile = target;
    report.firstError = failure.code();
    HandleRunEnd(report, target);
  }
}

}  // namespace brisca::gui
