#include "gui/program_entry.h"

#include <QApplication>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "gui/main_window.h"
#include "gui/window_state.h"
#include "platform/message_hook.h"

namespace brisca::gui {

void ExitCleanup() {
  static std::atomic<bool> done{false};
  if (done.exchange(true)) return;
  SetSelectedSite({});
}

void InstallGuiMessageHook() {
  SetMessageHook([gui = std::this_thread::get_id()] {
    if (std::this_thread::get_id() == gui) QCoreApplication::processEvents();
  });
}

int ProgramEntry(int argc, char** argv) {
  QApplication application(argc, argv);
  std::atexit(ExitCleanup);
  InstallGuiMessageHook();
  // Only closing MainWindow ends the program: closing the export window while the main
  // window is hidden by "挂机" must not.
  application.setQuitOnLastWindowClosed(false);

  MainWindow window;
  window.SetEndProcessOnClose(true);
  window.show();
  const int code = application.exec();
  // Reached only if the loop is ended from outside; threads may still run, so no destructor
  // of ours runs after this point either.
  ExitCleanup();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace brisca::gui
