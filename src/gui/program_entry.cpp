#include "gui/program_entry.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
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

bool InstallChineseQtTexts(const QString& folder) {
  const QString from =
      folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), from) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

int ProgramEntry(int argc, char** argv) {
  QApplication application(argc, argv);
  // The interface is Chinese; without the translation Qt's texts are English, nothing worse.
  InstallChineseQtTexts();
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
