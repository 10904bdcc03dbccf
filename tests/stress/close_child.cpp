/*
 * Drives a real main window through a search, an export of its rows and a second search, then
 * closes it while the last two are still at work. A 5 ms timer on the GUI thread moves a small
 * state machine along, watching the window's state and a counter that the export updates. The
 * process is meant to end inside close(), so the text printed after it and the return value 3 both
 * tell the parent that it did not.
 */
#include "stress/close_child.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "gui/export_window.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/program_entry.h"
#include "gui/window_state.h"
#include "providers/run_source.h"
#include "stress/stress_sources.h"

namespace brisca::stress {

using namespace brisca::gui;

int RunCloseChild(int argc, char** argv) {
  QApplication application(argc, argv);
  InstallGuiMessageHook();
  application.setQuitOnLastWindowClosed(false);
  SetMessageBoxRecorder([](const ShownBox&) {});
  const QString folder = QString::fromLocal8Bit(argv[2]);
  SetExportFolderChooser([folder](QWidget*, const QString&) { return folder; });
  // Static, so the capture-free observer can reach it and it outlives this call's frame.
  static std::atomic<int> exported{0};
  SetExportRowObserver([](int handled) {
    exported.store(handled);
    // Throttling, not synchronisation: the export must still be writing when the window goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });

  auto* window = new MainWindow;  // never deleted: the process ends under it
  window->SetEndProcessOnClose(true);
  static std::atomic<int> hits{3000};
  window->SetSourceRoutine("bt2", [](const RunRequest& request, const RunListener& listener) {
    // The hit count is read at each run: 3000 for the first search, 1,000,000 for the second.
    RunSearch(request, DescriptionOfSource("bt2", MemoryPages(hits.load())), listener);
  });
  window->show();
  window->选择框3->click();
  window->编辑框1->setText(QStringLiteral("音乐"));
  QTimer::singleShot(0, window, [window] { window->SearchClicked(); });

  auto* poll = new QTimer(window);
  auto state = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, window, [window, state] {
    if (*state == 0 && window->RunningSources() == 0 && window->按钮1->isEnabled() &&
        window->Results().RowCount() == hits.load()) {
      *state = 1;
      QWidget* exportWindow = OpenExportWindow(window->Results());
      exportWindow->findChild<QAbstractButton*>(QStringLiteral("图形按钮2"))->click();
    } else if (*state == 1 && exported.load() >= 100) {
      *state = 2;
      // Stored before the click, because the routine reads it when the search runs.
      hits.store(1'000'000);  // far more than it can list before the window closes
      window->SearchClicked();
    } else if (*state == 2 && RunningExports() == 1 && SearchRunning.load() &&
               window->Results().RowCount() >= 200) {
      std::printf("closing\n");
      // Flushed now, since the process may end in close() without emptying its buffers.
      std::fflush(stdout);
      window->close();
      std::printf("still running after close\n");
      std::fflush(stdout);
    }
  });
  poll->start(5);
  application.exec();
  std::printf("event loop returned\n");
  return 3;
}

}  // namespace brisca::stress
