// The window's threads under stress. A real source (BT种子2, against its emulator or fed from
// memory) appends rows on its worker while the GUI thread, driven by a seeded random
// sequence, copies rows, right-clicks and double-clicks them, opens the export window and
// exports, and presses Stop at random moments; every run, copy and export is checked against
// what it must have produced. Then the window is closed while a search and an export both
// run: the process must end at once, cleanly. Built and run under ThreadSanitizer as well.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "export/clean_export_title.h"
#include "export/export_file_name.h"
#include "export/export_layouts.h"
#include "gui/export_window.h"
#include "gui/export_window_widget.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/program_entry.h"
#include "gui/qt_text.h"
#include "gui/shell_actions.h"
#include "gui/status_bar.h"
#include "gui/window_state.h"
#include "gui/window_texts.h"
#include "providers/run_source.h"
#include "providers/search_texts.h"
#include "stress/close_child.h"
#include "stress/stress_checks.h"
#include "stress/stress_sources.h"
#include "support/private_config_home.h"
#include "support/torrent_b_emulator.h"
#include "text/gbk.h"

using namespace brisca;
using namespace brisca::gui;
using namespace brisca::stress;

namespace {

constexpr unsigned kSeed = 20240611u;
constexpr int kSearches = 20;  // at least; more until every kind of run has been seen
constexpr int kMaxSearches = 40;
constexpr int kMemoryHits = 4000;   // rows of a run fed from memory
constexpr int kEmulatorHits = 300;  // rows of a run against the emulator

const QString kSentinel = QStringLiteral("clipboard before the copy");

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

QAction* MenuItem(MainWindow& window, const char* text) {
  for (QAction* action : window.菜单->actions()) {
    if (action->text() == U(text)) return action;
  }
  return nullptr;
}

// Where the user clicks row `row`, scrolled into view first (and the scrolling done, so the
// point is where the row is drawn).
QPoint RowCentre(QTableView* view, int row) {
  view->scrollTo(view->model()->index(row, 1));
  QCoreApplication::processEvents();
  return view->visualRect(view->model()->index(row, 1)).center();
}

// A right click as the user makes it: the press selects the row, then the menu request.
void RightClick(QTableView* view, QPoint pos) {
  QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, pos);
  QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, pos);
  QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
  QCoreApplication::sendEvent(view->viewport(), &event);
}

void ResetSharedState() {
  StopRequested.store(0);
  ExportStopRequested.store(0);
  SearchRunning.store(false);
}

// One search as the test started it.
struct Run {
  bool active = false;
  bool fromMemory = true;
  int count = 0;
  int iterations = 0;
  int stopAtRows = -1;  // Stop is pressed once the list has this many rows (-1: never)
  bool stopPressed = false;
  std::size_t boxesBefore = 0;
};

}  // namespace

class StressTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    emulator_ = std::make_unique<testkit::TorrentBEmulator>();
    emulator_->SetCountText(std::to_string(kEmulatorHits));
    emulator_->SetHits(testkit::TorrentBEmulator::NumberedHits(kEmulatorHits));
    emulator_->PointHostVariable();  // before any run starts
  }
  void cleanupTestCase() {
    SetMessageBoxRecorder({});
    SetExportFolderChooser({});
    SetAddressOpener({});
    emulator_.reset();
  }

  void rowsAreWorkedOnWhileASourceAppendsThem();
  void closingDuringASearchAndAnExportEndsTheProcess();

 private:
  std::unique_ptr<testkit::TorrentBEmulator> emulator_;
};

void StressTest::rowsAreWorkedOnWhileASourceAppendsThem() {
  std::mt19937 random(kSeed);
  auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  qInfo("seed %u", kSeed);

  ResetSharedState();
  std::vector<ShownBox> boxes;
  SetMessageBoxRecorder([&boxes](const ShownBox& box) { boxes.push_back(box); });
  QTemporaryDir exportRoot;
  QVERIFY(exportRoot.isValid());
  QString nextFolder;
  SetExportFolderChooser([&nextFolder](QWidget*, const QString&) { return nextFolder; });
  // Each address handed to the system, with the row selected when it was handed over.
  QStringList opened;
  QStringList expectedOpened;
  MainWindow* windowForOpener = nullptr;
  SetAddressOpener([&](const QUrl& url) {
    opened << url.toString();
    expectedOpened << RowAddress(windowForOpener->CurrentRow() + 1);
    return true;
  });

  MainWindow window;
  windowForOpener = &window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.选择框3->click();
  QVERIFY(window.选择框3->isChecked());
  static std::atomic<bool> nextFromMemory{true};
  window.SetSourceRoutine("bt2", [](const RunRequest& request, const RunListener& listener) {
    RunSearch(request,
              nextFromMemory.load() ? DescriptionOfSource("bt2", MemoryPages(kMemoryHits))
                                    : DescriptionOfSource("bt2"),
              listener);
  });
  window.编辑框1->setText(QStringLiteral("音乐"));

  QTableView* view = window.超级列表框1;
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QString refusal = U("正在搜索中...不能使用导出TXT功能！");
  const QString exportStopped = U("停止成功,已经停止导出!欢迎继续导出!");
  const QString exportDone = U("导出完成！共写入 ");
  const QString notice = U(texts::kNoticeTorrentB);
  const QString failure = FromGbk(FailureMessageText());

  Run run;
  std::optional<Export> exporting;
  int searches = 0, completeRuns = 0, cutRuns = 0, emptyRuns = 0, copies = 0, rightClicks = 0,
      doubleClicks = 0, exactExports = 0, refusals = 0, exportFolders = 0, stepsDuringRuns = 0;

  // Starts an export from the export window if none runs; knows its rows exactly when no
  // source thread exists across the click (only the GUI thread starts one).
  auto tryExport = [&]() -> QString {
    MenuItem(window, texts::kMenuExportTxt)->trigger();
    auto* exportWindow = static_cast<ExportWindow*>(CurrentExportWindow());
    if (exportWindow == nullptr) return "the export item opened no window";
    auto* picture1 = exportWindow->findChild<QAbstractButton*>(QStringLiteral("图形按钮1"));
    auto* picture2 = exportWindow->findChild<QAbstractButton*>(QStringLiteral("图形按钮2"));
    if (RunningExports() > 0) {
      if (picture1->isEnabled() || picture2->isEnabled())
        return "picture buttons usable during an export";
      return {};
    }
    nextFolder = exportRoot.filePath(QStringLiteral("export%1").arg(++exportFolders));
    QDir().mkpath(nextFolder);
    const bool quietBefore = window.RunningSources() == 0;
    std::vector<ResultRow> snapshot = window.Results().Snapshot();
    const std::size_t boxesBefore = boxes.size();
    const bool oneFile = pick(2) == 0;
    (oneFile ? picture1 : picture2)->click();
    if (RunningExports() == 0) {
      // Refused: a search was running at the click.
      if (boxes.size() != boxesBefore + 1 || boxes.back().text != refusal)
        return "an export neither started nor was refused";
      ++refusals;
      return {};
    }
    Export started;
    if (quietBefore && window.RunningSources() == 0) started.rows = std::move(snapshot);
    started.layout = oneFile ? ExportLayout::OneFile : ExportLayout::FilePerRow;
    started.folder = nextFolder;
    exporting = std::move(started);
    return {};
  };

  auto finishRun = [&]() -> QString {
    // The source's thread has ended; its last posted writes reach the window now.
    if (!QTest::qWaitFor([&] { return window.按钮1->isEnabled(); }, 10000))
      return "the Search button stays disabled after the run";
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const std::vector<ResultRow> rows = window.Results().Snapshot();
    const int n = static_cast<int>(rows.size());
    if (n > run.count || !RowsAreNumberedHits(rows))
      return "the list is not rows 1 to n of the run";
    const std::string countText = std::to_string(run.count);
    const QString status = window.状态条1->SectionText(0);
    const QString finished = FromGbk(FinishedSummary(countText, n, run.count - n));
    const QString stopped = FromGbk(StoppedSummary(countText, n, run.count - n));
    if (!run.stopPressed && (n != run.count || status != finished))
      return "a run without Stop did not list every hit: " + status;
    if (run.stopPressed && status != stopped && !(n == run.count && status == finished))
      return "a stopped run ends with " + status;
    int failures = 0;
    for (std::size_t i = run.boxesBefore; i < boxes.size(); ++i)
      // The failure box keeps its text; the run's verdict is a paragraph below it.
      failures += boxes[i].text.startsWith(failure);
    if (failures != (n == 0 ? 1 : 0))
      return QStringLiteral("%1 failure boxes for %2 rows").arg(failures).arg(n);
    if (window.按钮1->text() != FromGbk(IdleCaption())) return "caption " + window.按钮1->text();
    if (window.进度条1->maximum() != run.count || window.进度条1->value() != run.count)
      return QStringLiteral("progress %1 of %2")
          .arg(window.进度条1->value())
          .arg(window.进度条1->maximum());
    ++(n == run.count ? completeRuns : n == 0 ? emptyRuns : cutRuns);
    return {};
  };

  QElapsedTimer clock;
  clock.start();
  auto enough = [&] {
    return searches >= kMaxSearches ||
           (searches >= kSearches && completeRuns > 0 && cutRuns > 0 && exactExports > 0);
  };
  while (!enough() || run.active || exporting) {
    QVERIFY2(clock.elapsed() < 240'000, "the stress run did not finish in time");

    if (run.active) {
      ++run.iterations;
      if (!run.stopPressed && run.stopAtRows >= 0 &&
          window.Results().RowCount() >= run.stopAtRows && window.按钮3->isEnabled()) {
        QTest::mouseClick(window.按钮3, Qt::LeftButton);
        run.stopPressed = true;
      }
      if (window.RunningSources() == 0) {
        const QString problem = finishRun();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        run.active = false;
        stepsDuringRuns += run.iterations;
      }
    } else if (!enough()) {
      // Between runs: an export now and then (its rows are known exactly), Stop now and then
      // (meant for no run: the next one must not act on it), then the next search.
      if (pick(2) == 0) {
        const QString problem = tryExport();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
      }
      if (pick(6) == 0 && window.按钮3->isEnabled())
        QTest::mouseClick(window.按钮3, Qt::LeftButton);
      if (pick(3) == 0) {
        run = Run{};
        run.active = true;
        run.fromMemory = pick(3) != 0;
        run.count = run.fromMemory ? kMemoryHits : kEmulatorHits;
        // A moment anywhere in the run, found by its progress: rows come at whatever speed
        // the machine (and the sanitizer) allows.
        run.stopAtRows = pick(4) == 0 ? -1 : pick(run.count);
        run.boxesBefore = boxes.size();
        nextFromMemory.store(run.fromMemory);
        QVERIFY(window.按钮1->isEnabled());
        QTest::mouseClick(window.按钮1, Qt::LeftButton);
        QVERIFY(boxes.size() == run.boxesBefore + 1 && boxes.back().text == notice);
        ++searches;
      }
    }

    if (exporting && RunningExports() == 0) {
      if (exporting->rows) {
        const QString problem = CheckExportedFiles(*exporting);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        ++exactExports;
      }
      exporting.reset();
    }

    const int shown = view->model()->rowCount();
    switch (pick(10)) {
      case 0:
      case 1:
      case 2: {  // a copy item on a row
        if (shown == 0) break;
        const int row = pick(shown);
        view->selectRow(row);
        const int item = pick(3);
        clipboard->setText(kSentinel);
        MenuItem(window, kCopyItems[item])->trigger();
        const QString copied = clipboard->text();
        QVERIFY2(AllowedCopies(item, row + 1).contains(copied),
                 qPrintable(QStringLiteral("row %1 copied as \"%2\"").arg(row + 1).arg(copied)));
        ++copies;
        break;
      }
      case 3: {  // a right click: the menu, or the tip for a row without a title
        if (shown == 0) break;
        const int row = pick(shown);
        RightClick(view, RowCentre(view, row));
        if (window.菜单->isVisible() && pick(2) == 0) {
          const int item = pick(3);
          clipboard->setText(kSentinel);
          MenuItem(window, kCopyItems[item])->trigger();
          QVERIFY2(AllowedCopies(item, window.CurrentRow() + 1).contains(clipboard->text()),
                   qPrintable(clipboard->text()));
        }
        window.菜单->hide();
        ++rightClicks;
        break;
      }
      case 4: {  // a double click opens the row's address, or nothing while it has none
        if (shown == 0) break;
        const int row = pick(shown);
        const qsizetype before = opened.size();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(view, row));
        QVERIFY(opened.size() <= before + 1);
        QCOMPARE(opened, expectedOpened);
        ++doubleClicks;
        break;
      }
      case 5: {  // the export window during a run: refused while the search goes on
        if (run.active && pick(4) == 0) {
          const QString problem = tryExport();
          QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
        break;
      }
      case 6: {  // the export's Stop, or its window closed while it writes
        auto* exportWindow = static_cast<ExportWindow*>(CurrentExportWindow());
        if (!exporting || exportWindow == nullptr || pick(20) != 0) break;
        if (pick(2) == 0) {
          const std::size_t before = boxes.size();
          exportWindow->按钮1->click();
          QVERIFY(boxes.size() == before + 1 && boxes.back().text == exportStopped);
          exporting->mayBeCut = true;
        } else {
          exportWindow->close();
        }
        break;
      }
      default:
        break;
    }
    QCoreApplication::processEvents();
  }

  // Every box the run showed is one the program has for these moments.
  for (const ShownBox& box : boxes) {
    QVERIFY2(box.text == notice || box.text.startsWith(failure) || box.text == refusal ||
                 box.text == exportStopped || box.text.startsWith(exportDone),
             qPrintable(box.text));
  }
  if (QWidget* exportWindow = CurrentExportWindow()) exportWindow->close();
  qInfo(
      "%d searches: %d complete, %d cut by Stop, %d empty; %d GUI steps during runs; "
      "%d copies, %d right clicks, %d double clicks, %d exports checked, %d refused",
      searches, completeRuns, cutRuns, emptyRuns, stepsDuringRuns, copies, rightClicks,
      doubleClicks, exactExports, refusals);
  QVERIFY(completeRuns > 0);
  QVERIFY(cutRuns > 0);
  QVERIFY(exactExports > 0);
  QCOMPARE(window.RunningSources(), 0L);
  QCOMPARE(RunningExports(), 0);
  SetMessageBoxRecorder({});
  SetExportFolderChooser({});
  SetAddressOpener({});
}

void StressTest::closingDuringASearchAndAnExportEndsTheProcess() {
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(),
              {QString::fromLatin1(kCloseDuringBoth), folder.path()});
  QVERIFY(child.waitForStarted());
  QVERIFY2(child.waitForFinished(120'000), "the program did not end after its window closed");
  const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
  const QString err = QString::fromLocal8Bit(child.readAllStandardError());
  QCOMPARE(child.exitStatus(), QProcess::NormalExit);
  QVERIFY2(child.exitCode() == 0, qPrintable(err));
  QCOMPARE(out, QStringLiteral("closing\n"));
  QVERIFY2(!err.contains(QStringLiteral("Sanitizer")), qPrintable(err));
  QVERIFY2(!err.contains(QStringLiteral("runtime error")), qPrintable(err));
  // The export was still writing when the process ended.
  const qsizetype files = QDir(folder.path()).entryList(QDir::Files).size();
  QVERIFY2(files >= 100 && files < 3000, qPrintable(QString::number(files)));
}

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == kCloseDuringBoth) return RunCloseChild(argc, argv);
  QApplication application(argc, argv);
  StressTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_stress_gui.moc"
