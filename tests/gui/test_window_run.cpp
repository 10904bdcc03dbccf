// The window's search of several sources and of checked links, with sources scripted on
// their own threads (offscreen): what section 0 and the Search button show while several
// run, the one failure box of several sources that found nothing, and the link marks a worker
// writes into the list.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "gui/main_window.h"
#include "gui/status_bar.h"
#include "gui_test_support.h"
#include "providers/search_texts.h"
#include "support/loopback_site.h"
#include "support/scripted_run.h"

using namespace brisca;
using namespace brisca::gui;
using namespace brisca::gui::testing;

namespace {
// Milliseconds, the unit QTRY_VERIFY_WITH_TIMEOUT takes. It is an upper limit: a wait returns as
// soon as its condition holds, so a passing test does not spend it.
constexpr int kWait = 10000;
}

// Each test replaces the routines of the sources it cares about, clicks Search and then waits in
// QTRY macros. Those macros keep the event loop running, which lets work the source threads hand
// to the window arrive while the test waits.
class WindowRunTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function, so no rows, routines or recorded boxes carry
  // over from the previous one.
  void init() {
    window_ = OpenFreshMainWindow();
    QVERIFY(window_);
    boxes_ = std::make_unique<BoxLog>();
    // Every box's source scripted: each counts as configured.
    for (const char* id : {"web", "share", "bt1", "bt2"}) {
      // The default run ends without a row or a count. A source that a test leaves alone therefore
      // adds 0 to the totals, as bt1 and bt2 do in the first test.
      window_->SetSourceRoutine(id, [](const RunRequest& request, const RunListener& listener) {
        testkit::ScriptedRun run(request, listener);
        run.End();
      });
    }
  }
  void cleanup() {
    boxes_.reset();
    window_.reset();
  }

  // Web is stopped halfway at a gate while share runs to its end, which gives a stable moment to
  // look at the window with one source finished and one still busy.
  void whileSeveralRunEachShowsItsPartAndSearchWaitsForTheLast() {
    // Shared pointers, copied into the routine, because it runs on another thread and must not
    // refer to locals of this function.
    auto gate = std::make_shared<Gate>();
    auto held = std::make_shared<std::atomic<bool>>(false);
    window_->SetSourceRoutine("web",
                              [gate, held](const RunRequest& request, const RunListener& listener) {
                                testkit::ScriptedRun run(request, listener);
                                run.Count("10");
                                run.Row("网页一", "http://example.com/1");
                                // Set only after the first row has been handed over and just
                                // before blocking, so a true value means web has nothing more to
                                // deliver until the gate opens.
                                held->store(true);
                                gate->Wait();
                                run.Row("网页二", "http://example.com/same");
                                run.End();
                              });
    window_->SetSourceRoutine("share", [](const RunRequest& request, const RunListener& listener) {
      testkit::ScriptedRun run(request, listener);
      run.Count("2");
      // The same address as web's second row once the host's letter case and the default port 80
      // are disregarded, so the two must fold into one.
      run.Row("分享一", "http://EXAMPLE.com:80/same");
      run.Row("分享二", "http://example.com/2");
      run.End();
    });
    window_->选择框全部来源->click();
    window_->编辑框1->setText(QStringLiteral("film"));
    window_->按钮1->click();
    // Share has ended, web holds: each source's part, Search still disabled.
    QTRY_VERIFY_WITH_TIMEOUT(held->load() && window_->Results().RowCount() == 3, kWait);
    // Share reported a count of 2 and delivered 2 rows, hence "2/2". Web's figures are left open
    // and only its leading name is checked.
    QTRY_VERIFY_WITH_TIMEOUT(
        window_->状态条1->SectionText(0).startsWith(QStringLiteral("web ")) &&
            window_->状态条1->SectionText(0).contains(QStringLiteral("  share 2/2")),
        kWait);
    QVERIFY(!window_->按钮1->isEnabled());
    QVERIFY(window_->按钮3->isEnabled());
    gate->Open();
    QTRY_VERIFY_WITH_TIMEOUT(window_->RunningSources() == 0 && window_->按钮1->isEnabled(), kWait);
    // Web's second row was share's first: three rows, the folded one with both sources.
    ResultList& list = window_->Results();
    QCOMPARE(list.RowCount(), 3);
    int folded = -1;
    // The row is looked up by title because the two threads may interleave their first rows in
    // either order. The folded row keeps the title of the source that came first, share.
    for (int row = 0; row < list.RowCount(); ++row) {
      if (list.Cell(row, 1) == Gbk("分享一")) folded = row;
    }
    QVERIFY(folded >= 0);
    QCOMPARE(list.SourcesOf(folded), (std::vector<std::string>{"share", "web"}));
    // Two rows from web and two from share make four, less one merged, so 3. The per-source
    // figures count delivered rows: web shows 2 although it announced 10.
    QCOMPARE(window_->状态条1->SectionText(0),
             U("共 3 个结果，合并重复 1 个丨web 2丨share 2丨bt1 0丨bt2 0"));
    QCOMPARE(boxes_->boxes.size(), size_t{1});  // the notice; rows were found
  }

  void severalSourcesThatFoundNothingShowOneFailureBox() {
    for (const char* id : {"web", "share"}) {
      // The id is a pointer to a string literal, so the copy held by the routine stays valid on
      // the source's thread.
      window_->SetSourceRoutine(id, [id](const RunRequest& request, const RunListener& listener) {
        testkit::ScriptedRun run(request, listener);
        RunOutcome outcome;
        outcome.verdict = Verdict::NoResults;
        outcome.sentence = Gbk(std::string(id) + " 没有找到");
        outcome.trace = std::string("trace of ") + id;
        run.End(outcome);
      });
    }
    window_->选择框全部来源->click();
    window_->编辑框1->setText(QStringLiteral("film"));
    window_->按钮1->click();
    QTRY_VERIFY_WITH_TIMEOUT(window_->RunningSources() == 0 && window_->按钮1->isEnabled(), kWait);
    // Waited for rather than compared at once, since the failure box may be recorded after the
    // button is enabled again.
    QTRY_COMPARE_WITH_TIMEOUT(boxes_->boxes.size(), size_t{2}, kWait);  // the notice, one failure
    const ShownBox& failure = boxes_->boxes.back();
    QCOMPARE(failure.icon, BoxIcon::Error);
    // The general message opens the text, each source's sentence stands in the lead under its id
    // in brackets, and the traces go to the details.
    QVERIFY(failure.text.startsWith(FromGbkText(FailureMessageText())));
    QVERIFY(failure.lead.contains(U("[web] web 没有找到")));
    QVERIFY(failure.lead.contains(U("[share] share 没有找到")));
    QVERIFY(failure.detailedText.contains(QStringLiteral("trace of web")));
    QVERIFY(failure.detailedText.contains(QStringLiteral("trace of share")));
  }

  void aWorkerMarksTheCheckedRows() {
    // A local server plays the cloud disk: one path answers with the page of a live share, any
    // other path with a not-found reply.
    testkit::LoopbackSite disk([](const testkit::SiteRequest& request) {
      if (request.path == "/s/alive") return testkit::SiteReply::Html("<html>保存到网盘</html>");
      return testkit::SiteReply::NotFound();
    });
    // Must be set before the search, so that links to the local server count as cloud disk links
    // and get checked.
    testkit::SetEnvironment("BRISCA_CLOUD_DISK_HOST", disk.HostPort());
    const std::string origin = disk.Origin();
    window_->SetSourceRoutine("web",
                              [origin](const RunRequest& request, const RunListener& listener) {
                                testkit::ScriptedRun run(request, listener);
                                run.Count("3");
                                run.Row("有效", origin + "/s/alive");
                                run.Row("删除", origin + "/s/removed");
                                run.Row("别处", "http://example.com/s/1");
                                run.End();
                              });
    window_->选择框检测链接->click();
    window_->编辑框1->setText(QStringLiteral("film"));
    window_->按钮1->click();
    QTRY_VERIFY_WITH_TIMEOUT(window_->RunningSources() == 0 && window_->按钮1->isEnabled(), kWait);
    ResultList& list = window_->Results();
    // One source delivers all rows in order, so fixed indexes are fine here. The example.com link
    // is not on the disk host: it stays unmarked and enters none of the three totals, giving 1, 1
    // and 0.
    QCOMPARE(list.LinkMarkOf(0), RowLinkMark::Alive);
    QCOMPARE(list.LinkMarkOf(1), RowLinkMark::Dead);
    QCOMPARE(list.LinkMarkOf(2), RowLinkMark::None);
    QVERIFY(window_->状态条1->SectionText(0).endsWith(U("丨有效 1 丨失效 1 丨未知 0")));
    QCOMPARE(list.SourcesOf(0), std::vector<std::string>{"web"});
  }

  void stopDuringTheChecksEndsTheSearchAtOnce() {
    testkit::LoopbackSite disk([](const testkit::SiteRequest& request) {
      (void)request;
      return testkit::SiteReply::Html("<html>保存到网盘</html>");
    });
    // Holds back the reply for one path only, so the first link is finished while the second is
    // still being checked.
    disk.SetRequestHook([](const testkit::SiteRequest& request) {
      if (request.path == "/s/slow") std::this_thread::sleep_for(std::chrono::seconds(3));
    });
    testkit::SetEnvironment("BRISCA_CLOUD_DISK_HOST", disk.HostPort());
    const std::string origin = disk.Origin();
    window_->SetSourceRoutine("web",
                              [origin](const RunRequest& request, const RunListener& listener) {
                                testkit::ScriptedRun run(request, listener);
                                run.Count("2");
                                run.Row("有效", origin + "/s/alive");
                                run.Row("慢", origin + "/s/slow");
                                run.End();
                              });
    // Far longer than the 3 second hold, so the link timeout cannot be what ends the slow check.
    window_->SetLinkTimeoutSeconds(30);
    window_->选择框检测链接->click();
    window_->编辑框1->setText(QStringLiteral("film"));
    window_->按钮1->click();
    ResultList& list = window_->Results();
    QTRY_VERIFY_WITH_TIMEOUT(list.LinkMarkOf(0) == RowLinkMark::Alive, kWait);
    QCOMPARE(list.LinkMarkOf(1), RowLinkMark::Checking);
    QVERIFY(window_->按钮3->isEnabled());
    window_->StopClicked();
    // The 2 second limit is shorter than the server's 3 second hold, so waiting for the reply
    // after the stop would fail here.
    QTRY_VERIFY_WITH_TIMEOUT(window_->RunningSources() == 0 && window_->按钮1->isEnabled(), 2000);
    // An interrupted check proves nothing about the link, so its mark goes from Checking to
    // Unknown, not Dead. The stop flag is back at 0 by then.
    QCOMPARE(list.LinkMarkOf(1), RowLinkMark::Unknown);
    QCOMPARE(StopRequested.load(), 0);
    QVERIFY(!window_->按钮3->isEnabled());
  }

 private:
  // Goes from GBK through UTF-8 to a QString, for comparing with text read from a box.
  static QString FromGbkText(const std::string& gbk) { return QString::fromUtf8(Utf8(gbk)); }

  // Declared before the box log, so the log is destroyed first, the same order cleanup uses.
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<BoxLog> boxes_;
};

// Generates main with a QApplication. The moc output is included below it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(WindowRunTest)
#include "test_window_run.moc"
