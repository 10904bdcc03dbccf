// Closing the main window ends the process at once, while a source is still appending rows
// on its worker thread: no crash, no hang, no sanitizer report. The test runs itself as the
// program under test.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include "gui/export_window.h"
#include "gui/main_window.h"
#include "gui/program_entry.h"
#include "gui_test_support.h"
#include "support/scripted_run.h"

using namespace brisca::gui;
using namespace brisca::gui::testing;

namespace {
constexpr char kWhileSearching[] = "--close-while-searching";
constexpr char kWhileExporting[] = "--close-while-exporting";  // followed by a folder

void CloseWhen(MainWindow* window, std::function<bool()> ready) {
  auto* poll = new QTimer(window);
  QObject::connect(poll, &QTimer::timeout, window, [window, ready] {
    if (!ready()) return;
    std::printf("closing\n");
    std::fflush(stdout);
    window->close();
    std::printf("still running after close\n");
    std::fflush(stdout);
  });
  poll->start(5);
}

// The program under test. While searching: a source that never ends on its own. While
// exporting: a finished search of many rows, exported one file per row.
int RunChild(int argc, char** argv) {
  const bool exporting = std::string(argv[1]) == kWhileExporting;
  QApplication application(argc, argv);
  InstallGuiMessageHook();
  application.setQuitOnLastWindowClosed(false);
  BoxLog boxes;                   // the notice is answered at once
  auto* window = new MainWindow;  // never deleted: the process ends under it
  window->SetEndProcessOnClose(true);
  const int rows = exporting ? 20000 : -1;
  window->SetSourceRoutine(
      "web", [rows](const brisca::RunRequest& request, const brisca::RunListener& listener) {
        brisca::testkit::ScriptedRun run(request, listener);
        if (rows > 0) run.Count(std::to_string(rows));
        for (int i = 1; i != rows + 1; ++i)
          run.Row("row " + std::to_string(i), "http://x.example/");
        run.End();
      });
  window->show();
  QTimer::singleShot(0, window, [window] {
    window->编辑框1->setText(QStringLiteral("keyword"));
    window->SearchClicked();
  });
  if (!exporting) {
    QTimer::singleShot(0, window, [window] { OpenExportWindow(window->Results()); });
    CloseWhen(window, [window] { return window->Results().RowCount() >= 2000; });
  } else {
    const QString folder = QString::fromLocal8Bit(argv[2]);
    SetExportFolderChooser([folder](QWidget*, const QString&) { return folder; });
    static std::atomic<int> exported{0};
    SetExportRowObserver([](int handled) { exported.store(handled); });
    auto started = std::make_shared<bool>(false);
    CloseWhen(window, [window, rows, started] {
      if (!*started && window->RunningSources() == 0 && window->Results().RowCount() == rows) {
        *started = true;
        QWidget* exportWindow = OpenExportWindow(window->Results());
        exportWindow->findChild<QAbstractButton*>(QStringLiteral("图形按钮2"))->click();
      }
      return exported.load() >= 200;
    });
  }
  application.exec();
  std::printf("event loop returned\n");
  return 3;
}
}  // namespace

class CloseEndsProcessTest : public QObject {
  Q_OBJECT

 private slots:
  void closingEndsTheProcess_data() {
    QTest::addColumn<QString>("scenario");
    QTest::newRow("while a search runs") << QString::fromLatin1(kWhileSearching);
    QTest::newRow("while an export runs") << QString::fromLatin1(kWhileExporting);
  }
  void closingEndsTheProcess() {
    QFETCH(QString, scenario);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {scenario, folder.path()});
    QVERIFY(child.waitForStarted());
    QVERIFY2(child.waitForFinished(60000), "the program did not end after its window closed");
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(err));
    QCOMPARE(out, QStringLiteral("closing\n"));
    QVERIFY2(!err.contains(QStringLiteral("Sanitizer")), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("runtime error")), qPrintable(err));
    if (scenario == QString::fromLatin1(kWhileExporting)) {
      // The export was under way, and had not finished, when the process ended.
      const qsizetype files = QDir(folder.path()).entryList(QDir::Files).size();
      QVERIFY2(files >= 200 && files < 20000, qPrintable(QString::number(files)));
    }
  }
};

int main(int argc, char** argv) {
  if (argc > 2 &&
      (std::string(argv[1]) == kWhileSearching || std::string(argv[1]) == kWhileExporting)) {
    return RunChild(argc, argv);
  }
  QApplication application(argc, argv);
  CloseEndsProcessTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_close_ends_process.moc"
