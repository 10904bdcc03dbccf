// Searches of several sources (全部来源) and with their links checked (检测失效链接), driven
// through the X server against the sites' emulators: the folded rows and their sources, the
// rows' link marks as the checks answer, Search and Stop while checks run and after, the
// status bar's closing text; and what the window remembers across a restart.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "gui/main_window.h"
#include "gui/status_bar.h"
#include "gui_test_support.h"
#include "links/fold_key.h"
#include "support/loopback_site.h"
#include "support/scripted_run.h"
#include "support/share_search_emulator.h"
#include "support/torrent_a_emulator.h"
#include "support/web_search_emulator.h"
#include "x11_input.h"

using namespace brisca;
using namespace brisca::gui;
using namespace brisca::gui::testing;

namespace {
constexpr int kWait = 10000;
constexpr char kHash[] = "0123456789abcdef0123456789abcdef01234567";

// A cloud disk on loopback that BRISCA_CLOUD_DISK_HOST points 百度网盘 at: a cancelled share, a
// removed one (404), one that is there, and /s/slow*, which answers after `slowness`.
class CloudDisk {
 public:
  explicit CloudDisk(std::chrono::milliseconds slowness)
      : site_([](const testkit::SiteRequest& request) {
          if (request.path == "/s/cancelled") {
            return testkit::SiteReply::Html(
                "<html>啊哦，你来晚了，分享的文件已经被取消了，下次要早点哟。</html>");
          }
          if (request.path == "/s/alive" || request.path.rfind("/s/slow", 0) == 0) {
            return testkit::SiteReply::Html("<html>资料.zip 保存到网盘 下载</html>");
          }
          return testkit::SiteReply::NotFound();
        }) {
    site_.SetRequestHook([slowness](const testkit::SiteRequest& request) {
      if (request.path.rfind("/s/slow", 0) == 0) std::this_thread::sleep_for(slowness);
    });
    testkit::SetEnvironment("BRISCA_CLOUD_DISK_HOST", site_.HostPort());
  }
  std::string Link(const std::string& name) const { return site_.Origin() + "/s/" + name; }

 private:
  testkit::LoopbackSite site_;
};

QString SectionZero(const MainWindow& window) {
  return window.状态条1->SectionText(0);
}

// The list's row whose address is `address` (UTF-8), or -1.
int RowOf(MainWindow& window, const std::string& address) {
  ResultList& list = window.Results();
  for (int row = 0; row < list.RowCount(); ++row) {
    if (list.Cell(row, 2) == Gbk(address)) return row;
  }
  return -1;
}
}  // namespace

class X11WindowRunTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = OpenFreshMainWindow();
    QVERIFY(window_);
    QVERIFY(FocusWindow(window_.get()));
    boxes_ = std::make_unique<BoxLog>();
  }
  void cleanup() {
    boxes_.reset();
    window_.reset();
  }

  void allSourcesRunSideBySideAndFoldTheSameShare() {
    testkit::WebSearchEmulator web;
    testkit::ShareSearchEmulator share;
    testkit::TorrentAEmulator bt1;
    web.SetCountText("2");
    // Its second hit is share's first share link, written otherwise (case, default port).
    web.SetHits({{"网页一", "http://pan.baidu.com/s/one"},
                 {"网页二", "http://PAN.Example.COM:80/share/link?uk=101&shareid=201"}});
    share.SetCountText("2");
    share.SetHits(testkit::ShareSearchEmulator::NumberedHits(2));
    bt1.SetCountText("1");
    bt1.SetHits({{"种子一", "/d/1.html", std::string(kHash) + "&dn=one"}});
    web.PointHostVariable();
    share.PointHostVariables();
    bt1.PointHostVariable();
    testkit::SetEnvironment("BRISCA_CLOUD_DISK_HOST", "pan.example.com");
    // The second torrent site has no host: it is skipped, not refused.
    qunsetenv("BRISCA_TORRENT_B_HOST");

    const std::array<QCheckBox*, 3> sourceBoxes{window_->选择框5, window_->选择框4,
                                                window_->选择框1};
    QVERIFY(ClickBox(window_->选择框全部来源));
    QTRY_VERIFY_WITH_TIMEOUT(window_->选择框全部来源->isChecked(), kWait);
    for (QCheckBox* box : sourceBoxes) {
      QVERIFY(!box->isChecked());
      QVERIFY(!box->isEnabled());
    }
    QVERIFY(window_->单选框[0]->isEnabled());  // the web search uses the site choice

    Search();
    QTRY_VERIFY_WITH_TIMEOUT(SearchOver(), kWait);
    // One notice, the first source's.
    QCOMPARE(boxes_->boxes.size(), size_t{1});
    ResultList& list = window_->Results();
    QCOMPARE(list.RowCount(), 4);  // 2 + 2 + 1, one folded
    int folded = -1;
    for (int row = 0; row < list.RowCount(); ++row) {
      const std::vector<std::string> sources = list.SourcesOf(row);
      if (FoldKey(list.Cell(row, 2)) ==
          std::optional<std::string>("http://pan.example.com/share/link?uk=101&shareid=201")) {
        folded = row;
        QCOMPARE(sources.size(), size_t{2});
        QVERIFY((sources == std::vector<std::string>{"web", "share"}) ||
                (sources == std::vector<std::string>{"share", "web"}));
      } else {
        QCOMPARE(sources.size(), size_t{1});
      }
      QCOMPARE(list.Cell(row, 0), std::to_string(row + 1));  // numbered as they came
    }
    QVERIFY(folded >= 0);
    // Each source made the requests it makes alone.
    QCOMPARE(web.Site().RequestCount(), 2);
    QCOMPARE(bt1.Site().RequestCount(), 3);
    QCOMPARE(SectionZero(*window_),
             U("共 4 个结果，合并重复 1 个丨web 2丨share 2丨bt1 1丨未设置网站，跳过：bt2"));
    QVERIFY(!window_->按钮3->isEnabled());

    // Unticked, the source boxes are back as they were.
    QVERIFY(ClickBox(window_->选择框全部来源));
    QTRY_VERIFY_WITH_TIMEOUT(!window_->选择框全部来源->isChecked(), kWait);
    QVERIFY(window_->选择框5->isChecked());
    for (QCheckBox* box : sourceBoxes) QVERIFY(box->isEnabled());
    QVERIFY(!window_->选择框4->isChecked() && !window_->选择框1->isChecked());
  }

  void linkChecksMarkEachRowAndEndWithTheTally() {
    CloudDisk disk(std::chrono::milliseconds(3000));
    testkit::WebSearchEmulator web;
    web.SetCountText("5");
    web.SetHits({{"取消", disk.Link("cancelled")},
                 {"删除", disk.Link("removed")},
                 {"有效", disk.Link("alive")},
                 {"超时", disk.Link("slow")},
                 {"种子", std::string("magnet:?xt=urn:btih:") + kHash}});
    web.PointHostVariable();
    window_->SetLinkTimeoutSeconds(2);
    QVERIFY(!window_->选择框检测链接->isChecked());  // off at the start
    // From the keyboard: Tab from the list to the box, Space ticks it.
    window_->超级列表框1->setFocus();
    QVERIFY(PressKeys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")}));
    QTRY_VERIFY_WITH_TIMEOUT(window_->选择框检测链接->isChecked(), kWait);

    Search();
    QTRY_COMPARE_WITH_TIMEOUT(window_->Results().RowCount(), 5, kWait);
    ResultList& list = window_->Results();
    const int slow = RowOf(*window_, disk.Link("slow"));
    // The source is done; the slow check is not: the search still runs.
    QTRY_VERIFY_WITH_TIMEOUT(
        list.LinkMarkOf(RowOf(*window_, disk.Link("alive"))) == RowLinkMark::Alive, kWait);
    QCOMPARE(list.LinkMarkOf(slow), RowLinkMark::Checking);
    QVERIFY(!window_->按钮1->isEnabled());
    QVERIFY(window_->按钮3->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(SearchOver(), kWait);
    QCOMPARE(list.LinkMarkOf(RowOf(*window_, disk.Link("cancelled"))), RowLinkMark::Dead);
    QCOMPARE(list.LinkMarkOf(RowOf(*window_, disk.Link("removed"))), RowLinkMark::Dead);
    QCOMPARE(list.LinkMarkOf(slow), RowLinkMark::Unknown);  // timed out
    QCOMPARE(list.LinkMarkOf(4), RowLinkMark::None);        // a magnet is no share link
    QCOMPARE(SectionZero(*window_), U("搜索到 5 个结果!　丨成功了 5个结果!　丨过滤了 0 个错误数据!"
                                      "丨有效 1 丨失效 2 丨未知 1"));
    QVERIFY(window_->按钮1->isEnabled());
    QVERIFY(!window_->按钮3->isEnabled());
  }

  void stopGivesUpTheChecksInFlight() {
    CloudDisk disk(std::chrono::milliseconds(6000));
    testkit::WebSearchEmulator web;
    web.SetCountText("3");
    web.SetHits(
        {{"有效", disk.Link("alive")}, {"慢一", disk.Link("slow1")}, {"慢二", disk.Link("slow2")}});
    web.PointHostVariable();
    window_->SetLinkTimeoutSeconds(30);
    QVERIFY(ClickBox(window_->选择框检测链接));
    Search();
    ResultList& list = window_->Results();
    QTRY_VERIFY_WITH_TIMEOUT(list.RowCount() == 3 && list.LinkMarkOf(0) == RowLinkMark::Alive,
                             kWait);
    QCOMPARE(list.LinkMarkOf(1), RowLinkMark::Checking);
    QVERIFY(window_->按钮3->isEnabled());
    const auto pressed = std::chrono::steady_clock::now();
    QVERIFY(ClickAt(CentreOf(window_->按钮3)));
    QTRY_VERIFY_WITH_TIMEOUT(SearchOver(), kWait);
    // Well before the slow shares would have answered.
    QVERIFY(std::chrono::steady_clock::now() - pressed < std::chrono::seconds(4));
    QCOMPARE(list.LinkMarkOf(1), RowLinkMark::Unknown);
    QCOMPARE(list.LinkMarkOf(2), RowLinkMark::Unknown);
    QVERIFY(SectionZero(*window_).endsWith(U("丨有效 1 丨失效 0 丨未知 2")));
    QCOMPARE(StopRequested.load(), 0);  // acted on: the next search is not stopped
  }

  void stopIsEnabledOnlyWhileASearchRunsAndTheLastSummaryGoes() {
    auto gate = std::make_shared<Gate>();
    auto runs = std::make_shared<std::atomic<int>>(0);
    window_->SetSourceRoutine("web",
                              [gate, runs](const RunRequest& request, const RunListener& listener) {
                                testkit::ScriptedRun run(request, listener);
                                run.Count("1");
                                run.Row("一", "http://example.com/1");
                                if (++*runs == 2) gate->Wait();
                                run.End();
                              });
    QVERIFY(!window_->按钮3->isEnabled());
    Search();
    QTRY_VERIFY_WITH_TIMEOUT(runs->load() == 1 && SearchOver(), kWait);
    const QString summary = U("搜索到 1 个结果!　丨成功了 1个结果!　丨过滤了 0 个错误数据!");
    QCOMPARE(SectionZero(*window_), summary);
    QVERIFY(!window_->按钮3->isEnabled());

    // The second search, held before its end: the first one's summary is gone.
    QVERIFY(ClickAt(CentreOf(window_->按钮1)));
    QTRY_COMPARE_WITH_TIMEOUT(runs->load(), 2, kWait);
    QVERIFY(SectionZero(*window_) != summary);
    QTRY_VERIFY_WITH_TIMEOUT(window_->按钮3->isEnabled() && !window_->按钮1->isEnabled(), kWait);
    gate->Open();
    QTRY_VERIFY_WITH_TIMEOUT(SearchOver(), kWait);
    QVERIFY(!window_->按钮3->isEnabled());
  }

  void settingsAreKeptAcrossARestart() {
    window_->SetSourceRoutine("bt1", [](const RunRequest& request, const RunListener& listener) {
      testkit::ScriptedRun run(request, listener);
      run.End();
    });
    // A site, a source, the link checks, a size, a column width; a keyword searched.
    QRadioButton* site = window_->单选框[3];
    QVERIFY(ClickAt(CentreOf(site)));
    QTRY_VERIFY_WITH_TIMEOUT(site->isChecked(), kWait);
    QVERIFY(ClickBox(window_->选择框1));
    QTRY_VERIFY_WITH_TIMEOUT(window_->选择框1->isChecked() && !window_->选择框5->isChecked(),
                             kWait);
    QVERIFY(ClickBox(window_->选择框检测链接));
    QTRY_VERIFY_WITH_TIMEOUT(window_->选择框检测链接->isChecked(), kWait);
    const QString wid = N(static_cast<int>(window_->winId()));
    const QPoint grown = DevicePoint(QPoint(900, 760));
    QVERIFY(Xdo({QStringLiteral("windowsize"), wid, N(grown.x()), N(grown.y())}));
    QTRY_COMPARE_WITH_TIMEOUT(window_->size(), QSize(900, 760), kWait);
    QHeaderView* header = window_->超级列表框1->horizontalHeader();
    header->resizeSection(1, 300);
    header->hideSection(0);
    Search();
    QTRY_VERIFY_WITH_TIMEOUT(SearchOver(), kWait);
    window_->close();
    window_.reset();

    // The same process, a new window: as it was left.
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_COMPARE_WITH_TIMEOUT(window_->size(), QSize(900, 760), kWait);
    QVERIFY(window_->单选框[3]->isChecked());
    QVERIFY(window_->选择框1->isChecked());
    QVERIFY(!window_->选择框5->isChecked());
    QVERIFY(!window_->单选框[0]->isEnabled());  // as ticking the torrent box leaves them
    QVERIFY(window_->选择框检测链接->isChecked());
    QVERIFY(!window_->选择框全部来源->isChecked());
    QTest::qWait(200);
    QCOMPARE(window_->超级列表框1->horizontalHeader()->sectionSize(1), 300);
    QVERIFY(window_->超级列表框1->horizontalHeader()->isSectionHidden(0));
    // Grown once more, the columns share the new width again.
    const QPoint wider = DevicePoint(QPoint(1000, 760));
    QVERIFY(Xdo({QStringLiteral("windowsize"), N(static_cast<int>(window_->winId())), N(wider.x()),
                 N(wider.y())}));
    QTRY_VERIFY_WITH_TIMEOUT(window_->超级列表框1->horizontalHeader()->sectionSize(1) > 300, kWait);
    QCOMPARE(window_->编辑框1->completer()->model()->rowCount(), 1);
    QCOMPARE(window_->编辑框1->completer()->model()->index(0, 0).data().toString(),
             QStringLiteral("film"));

    // 全部来源 too; unticked after the restart, the torrent box is back.
    QVERIFY(FocusWindow(window_.get()));
    QVERIFY(ClickBox(window_->选择框全部来源));
    QTRY_VERIFY_WITH_TIMEOUT(window_->选择框全部来源->isChecked(), kWait);
    window_->close();
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(window_->选择框全部来源->isChecked());
    QVERIFY(!window_->选择框1->isChecked() && !window_->选择框1->isEnabled());
    QVERIFY(window_->单选框[0]->isEnabled());
    window_->选择框全部来源->click();
    QVERIFY(window_->选择框1->isChecked());
    QVERIFY(!window_->单选框[0]->isEnabled());
  }

  void keywordsAreOfferedAndTheirHistoryCleared() {
    window_->SetSourceRoutine("web", [](const RunRequest& request, const RunListener& listener) {
      testkit::ScriptedRun run(request, listener);
      run.End();
    });
    Search();  // "film"
    QTRY_VERIFY_WITH_TIMEOUT(SearchOver(), kWait);
    // Typing part of it offers it.
    QVERIFY(ClickAt(CentreOf(window_->编辑框1)));
    QVERIFY(PressKeys({QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}));
    QVERIFY(Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                 QStringLiteral("il")}));
    QCompleter* completer = window_->编辑框1->completer();
    QTRY_VERIFY_WITH_TIMEOUT(completer->popup()->isVisible(), kWait);
    QCOMPARE(completer->currentCompletion(), QStringLiteral("film"));
    QVERIFY(PressKeys({QStringLiteral("Escape")}));
    QTRY_VERIFY_WITH_TIMEOUT(!completer->popup()->isVisible(), kWait);

    // The box's menu clears it, and the settings with it.
    QVERIFY(ClickAt(CentreOf(window_->编辑框1), 3));
    QMenu* menu = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (menu = window_->findChild<QMenu*>(QStringLiteral("搜索框菜单"))) != nullptr &&
            menu->isVisible(),
        kWait);
    QAction* clear = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text() == U("清除搜索历史")) clear = action;
    }
    QVERIFY(clear != nullptr && clear->isEnabled());
    QVERIFY(ClickAt(menu->mapToGlobal(menu->actionGeometry(clear).center())));
    QTRY_COMPARE_WITH_TIMEOUT(completer->model()->rowCount(), 0, kWait);
    QVERIFY(
        OpenWindowSettings()->value(QStringLiteral("history/keywords")).toStringList().isEmpty());
  }

 private:
  // A click on a check box's indicator.
  static bool ClickBox(QCheckBox* box) {
    return ClickAt(box->mapToGlobal(QPoint(7, box->height() / 2)));
  }

  // Into the search box (the hint goes), type a keyword, press Enter.
  void Search() {
    QVERIFY(ClickAt(CentreOf(window_->编辑框1)));
    QTRY_VERIFY_WITH_TIMEOUT(window_->编辑框1->hasFocus(), kWait);
    if (window_->编辑框1->text() != QStringLiteral("film")) {
      QVERIFY(PressKeys({QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}));
      QVERIFY(Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                   QStringLiteral("film")}));
      QTRY_COMPARE_WITH_TIMEOUT(window_->编辑框1->text(), QStringLiteral("film"), kWait);
    }
    if (QAbstractItemView* popup = window_->编辑框1->completer()->popup()) popup->hide();
    // Search's handler has run once the spy, connected after it, is told.
    QSignalSpy clicked(window_->按钮1, &QAbstractButton::clicked);
    QVERIFY(PressKeys({QStringLiteral("Return")}));
    QTRY_COMPARE_WITH_TIMEOUT(clicked.size(), 1, kWait);
  }

  bool SearchOver() const {
    return window_->RunningSources() == 0 && window_->按钮1->isEnabled() && !SearchRunning.load();
  }

  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<BoxLog> boxes_;
};

QTEST_MAIN(X11WindowRunTest)
#include "test_x11_window_run.moc"
