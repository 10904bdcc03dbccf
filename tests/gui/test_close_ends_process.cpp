// Closing the main window ends the process at once, while a source is still appending rows
// on its worker thread: no crash, no hang, no sanitizer report. The test runs itself as the
// program under test.
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <thread>

#include "app/gui/export_window.h"
#include "app/gui/main_window.h"
#include "app/gui/program_entry.h"
#include "gui_test_support.h"

using namespace brisca::gui;
using namespace brisca::gui::testing;

namespace {
constexpr char kChildFlag[] = "--close-while-searching";

// The program under test: a window whose source never ends on its own.
int RunChild(int argc, char** argv) {
  QApplication application(argc, argv);
  InstallGuiMessageHook();
  application.setQuitOnLastWindowClosed(false);
  BoxLog boxes;                   // the notice is answered at once
  auto* window = new MainWindow;  // never deleted: the process ends under it
  window->SetEndProcessOnClose(true);
  window->SetSourceRoutine(MainWindow::kWebSearch, [](brisca::SearchSurface& surface) {
    surface.Results().Clear();
    surface.SetSearchEnabled(false);
    for (int i = 1;; ++i) {
      AppendRow(surface.Results(), "row " + std::to_string(i), "http://x.example/");
      surface.SetStatusText(std::to_string(i));
      surface.SetProgressPosition(i % 100);
    }
  });
  window->show();
  QTimer::singleShot(0, window, [window] {
    window->编辑框1->setText(QStringLiteral("keyword"));
    window->SearchClicked();
    OpenExportWindow(window->Results());
  });
  // Close once the rows are flowing.
  auto* poll = new QTimer(window);
  QObject::connect(poll, &QTimer::timeout, window, [window] {
    if (window->Results().RowCount() < 2000) return;
    std::printf("closing\n");
    std::fflush(stdout);
    window->close();
    std::printf("still running after close\n");
    std::fflush(stdout);
  });
  poll->start(10);
  application.exec();
  std::printf("event loop returned\n");
  return 3;
}
}  // namespace

class CloseEndsProcessTest : public QObject {
  Q_OBJECT

 private slots:
  void closingWhileASourceRuns() {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildFlag)});
    QVERIFY(child.waitForStarted());
    QVERIFY2(child.waitForFinished(60000), "the program did not end after its window closed");
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(err));
    QCOMPARE(out, QStringLiteral("closing\n"));
    QVERIFY2(!err.contains(QStringLiteral("Sanitizer")), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("runtime error")), qPrintable(err));
  }
};

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == kChildFlag) return RunChild(argc, argv);
  QApplication application(argc, argv);
  CloseEndsProcessTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_close_ends_process.moc"
