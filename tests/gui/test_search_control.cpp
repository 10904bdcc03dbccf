// Search, Stop, the idle button, the CPU option and the search box's hint; and the seam
// through which a source on its worker thread reaches the window.
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "gui/main_window.h"
#include "gui/program_entry.h"
#include "gui/qt_text.h"
#include "gui/status_bar.h"
#include "gui/window_texts.h"
#include "gui_test_support.h"
#include "platform/message_hook.h"
#include "providers/search_texts.h"
#include "support/scripted_run.h"

using namespace brisca::gui;
using namespace brisca::gui::testing;

namespace {
// What the test sources saw, written from their threads.
struct SourceLog {
  std::mutex mutex;
  std::vector<int> started;  // source orders
  std::vector<std::string> keywords;
  std::vector<bool> stopAtStart;
  void Record(int order, const brisca::RunRequest& request) {
    std::lock_guard lock(mutex);
    started.push_back(order);
    keywords.push_back(request.Keyword());
    stopAtStart.push_back(request.stop.Requested());
  }
  size_t Count() {
    std::lock_guard lock(mutex);
    return started.size();
  }
};
}  // namespace

class SearchControlTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ResetSharedState();
    window_ = std::make_unique<MainWindow>();
    log_ = std::make_shared<SourceLog>();
    // The boxes in the order Search tests them.
    constexpr const char* kIds[] = {"web", "share", "bt1", "bt2"};
    for (int order = 0; order < 4; ++order) {
      window_->SetSourceRoutine(kIds[order], [log = log_, order](const brisca::RunRequest& request,
                                                                 const brisca::RunListener&) {
        log->Record(order, request);
      });
    }
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() {
    QTRY_COMPARE(window_->RunningSources(), 0L);
    window_.reset();
  }

  void keywordChecks_data() {
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("accepted");
    const QString hint = U(texts::kSearchBoxPlaceholder);
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("hint") << hint << false;
    QTest::newRow("blanks only") << QStringLiteral("   ") << true;
    QTest::newRow("hint plus one") << hint + U("x") << true;
    QTest::newRow("hint minus one") << hint.chopped(1) << true;
    QTest::newRow("keyword") << U("电影") << true;
  }
  void keywordChecks() {
    QFETCH(QString, keyword);
    QFETCH(bool, accepted);
    BoxLog boxes;
    window_->编辑框1->setText(keyword);
    window_->SearchClicked();
    QCOMPARE(boxes.boxes.size(), size_t{1});
    const ShownBox& box = boxes.boxes.front();
    QCOMPARE(box.caption, U("Tovik温馨提醒："));
    if (accepted) {
      QCOMPARE(box.icon, BoxIcon::Information);
      QCOMPARE(box.text, U(texts::kNoticeWebSearch));
      QTRY_COMPARE(log_->Count(), size_t{1});
      QCOMPARE(log_->keywords.front(), brisca::Gbk(keyword.toStdString()));
      QVERIFY(window_->按钮3->isEnabled());
    } else {
      QCOMPARE(box.icon, BoxIcon::Error);
      QCOMPARE(box.text, U("请输入相应要搜索的关键字！"));
      QVERIFY(!window_->按钮3->isEnabled());
      QVERIFY(NoSourceStarted());
    }
  }

  void eachSourceShowsItsNoticeThenStarts_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("notice");
    QTest::newRow("搜索引擎1") << 0 << U(texts::kNoticeWebSearch);
    QTest::newRow("搜索引擎2") << 1 << U(texts::kNoticeShareSearch);
    QTest::newRow("BT种子1") << 2 << U(texts::kNoticeTorrentA);
    QTest::newRow("BT种子2") << 3 << U(texts::kNoticeTorrentB);
  }
  void eachSourceShowsItsNoticeThenStarts() {
    QFETCH(int, order);
    QFETCH(QString, notice);
    QCheckBox* boxes[] = {window_->选择框5, window_->选择框4, window_->选择框1, window_->选择框3};
    for (int i = 0; i < 4; ++i) boxes[i]->setChecked(i == order);
    window_->编辑框1->setText(U("教程"));
    BoxLog log;
    size_t startedWhileOpen = 99;
    log.onBox = [&](const ShownBox&) { startedWhileOpen = log_->Count(); };
    window_->SearchClicked();
    QCOMPARE(log.boxes.size(), size_t{1});
    QCOMPARE(log.boxes[0].text, notice);
    QCOMPARE(log.boxes[0].icon, BoxIcon::Information);
    QCOMPARE(log.boxes[0].caption, U("Tovik温馨提醒："));
    QCOMPARE(startedWhileOpen, size_t{0});  // the source starts only once the box is closed
    QTRY_COMPARE(log_->Count(), size_t{1});
    QCOMPARE(log_->started.front(), order);
    QCOMPARE(log_->keywords.front(), brisca::Gbk("教程"));
  }

  void noSourceTickedStartsNothingAndLeavesStopDisabled() {
    window_->选择框5->setChecked(false);
    window_->编辑框1->setText(U("abc"));
    BoxLog log;
    window_->SearchClicked();
    QVERIFY(log.boxes.empty());
    // Stop is enabled only while a search runs.
    QVERIFY(!window_->按钮3->isEnabled());
    QVERIFY(NoSourceStarted());
  }

  void enterInTheSearchBoxClicksSearch() {
    BoxLog log;
    window_->编辑框1->setText(U("abc"));
    QTest::keyClick(window_->编辑框1, Qt::Key_Return);
    QCOMPARE(log.boxes.size(), size_t{1});
    QTRY_COMPARE(log_->Count(), size_t{1});
    // Not while the button is disabled (a run is in progress).
    window_->按钮1->setEnabled(false);
    QTest::keyClick(window_->编辑框1, Qt::Key_Return);
    QCOMPARE(log.boxes.size(), size_t{1});
  }

  void stopAndTheStaleStopRequest() {
    window_->编辑框1->setText(U("abc"));
    BoxLog log;
    window_->SearchClicked();
    QVERIFY(window_->按钮3->isEnabled());
    QTest::mouseClick(window_->按钮3, Qt::LeftButton);
    QCOMPARE(brisca::gui::StopRequested.load(), 1);
    QVERIFY(!window_->按钮3->isEnabled());
    QTRY_COMPARE(log_->Count(), size_t{1});
    // A Stop pressed between runs does not end the next run at its first test.
    brisca::gui::StopRequested.store(1);
    window_->SearchClicked();
    QTRY_COMPARE(log_->Count(), size_t{2});
    QCOMPARE(log_->stopAtStart[1], false);
    QVERIFY(window_->按钮3->isEnabled());
  }

  void stopDuringARun() {
    // A source that pages until it sees the stop request, then acts on it.
    auto pagesSeen = std::make_shared<std::atomic<int>>(0);
    window_->SetSourceRoutine(
        "web", [pagesSeen](const brisca::RunRequest& request, const brisca::RunListener& listener) {
          brisca::testkit::ScriptedRun run(request, listener);
          while (!request.stop.Requested()) {
            pagesSeen->fetch_add(1);
            std::this_thread::yield();
          }
          run.End();  // acts on the stop: clears it
        });
    window_->编辑框1->setText(U("abc"));
    BoxLog log;
    window_->SearchClicked();
    QTRY_VERIFY(!window_->按钮1->isEnabled());
    QVERIFY(brisca::gui::SearchRunning.load());
    window_->StopClicked();
    QVERIFY(!window_->按钮3->isEnabled());
    QTRY_VERIFY(window_->按钮1->isEnabled());
    QCOMPARE(brisca::gui::StopRequested.load(), 0);
    QVERIFY(!brisca::gui::SearchRunning.load());
    QVERIFY(pagesSeen->load() > 0);
  }

  void workerWritesReachTheWindow() {
    auto gate = std::make_shared<Gate>();
    auto seen = std::make_shared<std::vector<std::string>>();
    auto runningSeen = std::make_shared<std::atomic<bool>>(false);
    window_->SetSourceRoutine(
        "web", [=](const brisca::RunRequest& request, const brisca::RunListener& listener) {
          brisca::testkit::ScriptedRun run(request, listener);
          runningSeen->store(brisca::gui::SearchRunning.load());  // set before the window redraws
          run.Count("40");
          gate->Wait();
          seen->push_back(request.Keyword());  // the box as it is now, not as it was at the start
          seen->push_back(request.Site());
          // More rows than the count: the bar stays full, as the system's does beyond its range.
          for (int i = 1; i <= 50; ++i) {
            run.Row("标题" + std::to_string(i), "http://x.example/" + std::to_string(i));
          }
          run.End();
        });
    window_->编辑框1->setText(U("第一"));
    BoxLog log;
    window_->SearchClicked();
    QTRY_VERIFY(!window_->按钮1->isEnabled());
    QVERIFY(runningSeen->load());
    QTRY_COMPARE(window_->进度条1->maximum(), 40);
    window_->编辑框1->setText(U("第二"));
    ClickIndicator(Find<QRadioButton>(window_.get(), "单选框2"));
    gate->Open();
    QTRY_VERIFY(window_->按钮1->isEnabled());
    QTRY_COMPARE(window_->RunningSources(), 0L);
    QCOMPARE(log.boxes.size(), size_t{1});  // the notice only: the run found rows
    QCOMPARE(window_->状态条1->SectionText(0), FromGbk(brisca::FinishedSummary("40", 50, -10)));
    QCOMPARE(window_->按钮1->text(), U("搜索/回车"));
    QCOMPARE(window_->进度条1->value(), 40);
    QTRY_COMPARE(window_->超级列表框1->model()->rowCount(), 50);
    QCOMPARE(window_->Results().Cell(49, 0), std::string("50"));
    QCOMPARE(window_->Results().Cell(49, 1), brisca::Gbk("标题50"));
    QCOMPARE(seen->at(0), brisca::Gbk("第二"));
    QCOMPARE(seen->at(1), std::string("yunpan.cn"));
    QVERIFY(!brisca::gui::SearchRunning.load());
  }

  void failureBoxComesUpOverTheFinalState() {
    window_->SetSourceRoutine(
        "web", [](const brisca::RunRequest& request, const brisca::RunListener& listener) {
          brisca::testkit::ScriptedRun run(request, listener);
          run.Count("40");
          brisca::RunOutcome outcome;
          outcome.verdict = brisca::Verdict::NoResults;
          outcome.sentence = brisca::Gbk("没有找到");
          outcome.trace = "trace lines";
          run.End(outcome);
        });
    window_->编辑框1->setText(U("第一"));
    BoxLog log;
    window_->SearchClicked();
    QTRY_COMPARE(log.boxes.size(), size_t{2});
    // The run's verdict first, then the box's own text unchanged; its trace behind the details
    // button.
    QCOMPARE(log.boxes[1].lead, U("没有找到"));
    QCOMPARE(log.boxes[1].text, FromGbk(brisca::FailureMessageText()));
    QCOMPARE(log.boxes[1].caption, U("Tovik温馨提醒："));
    QCOMPARE(log.boxes[1].icon, BoxIcon::Error);
    QCOMPARE(log.boxes[1].detailedText, U("trace lines"));
    // The box came up over the run's final state.
    QCOMPARE(window_->状态条1->SectionText(0), FromGbk(brisca::FinishedSummary("40", 0, 40)));
    QCOMPARE(window_->按钮1->text(), U("搜索/回车"));
    QVERIFY(window_->按钮1->isEnabled());
    QCOMPARE(window_->进度条1->value(), 40);
    QTRY_COMPARE(window_->RunningSources(), 0L);
  }

  void idleButtonAndItsRestorePath() {
    // No notification area here (offscreen): the window is minimised, never lost.
    QTest::mouseClick(window_->按钮2, Qt::LeftButton);
    QTRY_VERIFY(window_->isMinimized());
    window_->TrayEventReceived(2);
    window_->TrayEventReceived(3);
    QVERIFY(window_->isMinimized());
    window_->TrayEventReceived(1);
    QTRY_VERIFY(!window_->isMinimized());
    QVERIFY(window_->isVisible());
    // A hidden window comes back the same way.
    window_->hide();
    window_->TrayEventReceived(1);
    QVERIFY(window_->isVisible());
  }

  void searchGoesOnWhileIdle() {
    auto gate = std::make_shared<Gate>();
    window_->SetSourceRoutine(
        "web", [gate](const brisca::RunRequest& request, const brisca::RunListener& listener) {
          brisca::testkit::ScriptedRun run(request, listener);
          gate->Wait();
          for (int i = 0; i < 3; ++i) run.Row("t", "http://x.example/");
          run.End();
        });
    window_->编辑框1->setText(U("abc"));
    BoxLog log;
    window_->SearchClicked();
    QTRY_VERIFY(!window_->按钮1->isEnabled());
    window_->IdleClicked();
    QTRY_VERIFY(window_->isMinimized());
    gate->Open();
    QTRY_VERIFY(window_->按钮1->isEnabled());
    QCOMPARE(window_->超级列表框1->model()->rowCount(), 3);
    window_->TrayEventReceived(1);
    QTRY_VERIFY(!window_->isMinimized());
    QCOMPARE(window_->状态条1->SectionText(0), FromGbk(brisca::FinishedSummary("0", 3, -3)));
  }

  void trimTimer() {
    QSignalSpy ticks(window_->时钟1, &QTimer::timeout);
    ClickIndicator(window_->选择框2);
    QVERIFY(window_->选择框2->isChecked());
    QVERIFY(window_->时钟1->isActive());
    QCOMPARE(window_->时钟1->interval(), 500);
    QVERIFY(ticks.wait(3000));  // each tick trims the working set; the process lives on
    ClickIndicator(window_->选择框2);
    QVERIFY(!window_->选择框2->isChecked());
    QVERIFY(!window_->时钟1->isActive());
    QCOMPARE(window_->时钟1->interval(), 0);
  }

  void hintClearedOnFirstFocus() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->按钮1->setEnabled(false);
    QCOMPARE(window_->编辑框1->text(), U(texts::kSearchBoxPlaceholder));
    QTest::mouseClick(window_->编辑框1, Qt::LeftButton);
    QTRY_VERIFY(window_->编辑框1->hasFocus());
    QCOMPARE(window_->编辑框1->text(), QString());
    QVERIFY(window_->按钮1->isEnabled());
    QTest::keyClicks(window_->编辑框1, QStringLiteral("abc"));
    window_->按钮2->setFocus();
    QTRY_VERIFY(!window_->编辑框1->hasFocus());
    window_->编辑框1->setFocus();
    QTRY_VERIFY(window_->编辑框1->hasFocus());
    QCOMPARE(window_->编辑框1->text(), QStringLiteral("abc"));
    // The hint typed back in is cleared again; a run in progress keeps Search disabled.
    window_->按钮2->setFocus();
    window_->编辑框1->setText(U(texts::kSearchBoxPlaceholder));
    window_->按钮1->setEnabled(false);
    brisca::gui::SearchRunning.store(true);
    window_->编辑框1->setFocus();
    QTRY_COMPARE(window_->编辑框1->text(), QString());
    QVERIFY(!window_->按钮1->isEnabled());
  }

  void messageHookPumpsTheGuiThread() {
    InstallGuiMessageHook();
    bool ran = false;
    QMetaObject::invokeMethod(
        window_.get(), [&ran] { ran = true; }, Qt::QueuedConnection);
    QVERIFY(!ran);
    brisca::PumpMessages();  // what a long core routine on the GUI thread calls
    QVERIFY(ran);
    brisca::SetMessageHook({});
  }

 private:
  // A started source either still holds the window's surface or has already logged itself
  // (it logs first, and lets go of the surface only when it returns).
  bool NoSourceStarted() const { return window_->RunningSources() == 0 && log_->Count() == 0; }
  std::unique_ptr<MainWindow> window_;
  std::shared_ptr<SourceLog> log_;
};

QTEST_MAIN(SearchControlTest)
#include "test_search_control.moc"
