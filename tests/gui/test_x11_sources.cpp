// The 关于软件 page's table under a real X server, driven with real input (xdotool): a host
// typed into BT种子1's 网站 cell makes the next search of that source reach the emulator and
// brisca-cli (a child process with the same configuration folder) use it; "检测" fills the
// 状态 cells. The configuration folder is a temporary one (XDG_CONFIG_HOME).
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <sstream>

#include "cli/child_process.h"
#include "gui/about_sources.h"
#include "gui/main_window.h"
#include "gui/tab_control.h"
#include "gui_test_support.h"
#include "providers/user_settings.h"
#include "support/torrent_a_emulator.h"
#include "support/web_search_emulator.h"
#include "x11_input.h"

using namespace brisca;
using namespace brisca::gui;
using namespace brisca::gui::testing;

namespace {

// Drives one main window through two tests that share it, a pair of emulators and a temporary
// settings folder, all set up once in initTestCase. The order of the tests matters: the first
// stores the torrent emulator's address as bt1's host, and the second needs it there for row 2 to
// report OK. Each input step is followed by a wait on the widget's state, up to kWait
// milliseconds, because real X events arrive asynchronously.
constexpr int kWait = 20000;

// A file that cannot be opened gives an empty string, so the caller's search for a line in it
// fails.
std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Aims 7 pixels in from the left edge: the middle of a wide box can lie beyond its label, where
// QCheckBox ignores clicks.
QPoint IndicatorOf(const QCheckBox* box) {
  return box->mapToGlobal(QPoint(7, box->height() / 2));
}

}  // namespace

class X11SourcesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    for (const char* name : {"BRISCA_SOURCES_DIR", "BRISCA_TORRENT_A_HOST", "BRISCA_TORRENT_B_HOST",
                             "BRISCA_SHARE_SEARCH_HOST"}) {
      qunsetenv(name);
    }
    web_ = std::make_unique<testkit::WebSearchEmulator>();
    web_->PointHostVariable();  // 检测 runs every source: none may leave the machine
    // No PointHostVariable here, unlike the web emulator: this address may reach the program only
    // through the table.
    torrents_ = std::make_unique<testkit::TorrentAEmulator>();
    torrents_->SetCountText("3");
    torrents_->SetHits(testkit::TorrentAEmulator::NumberedHits(3));
    window_ = OpenFreshMainWindow();
    QVERIFY(window_);
    QVERIFY(FocusWindow(window_.get()));
  }

  void cleanupTestCase() {
    // Sources and checks must have ended before the window they report to is destroyed.
    QTRY_COMPARE_WITH_TIMEOUT(window_->RunningSources(), 0L, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->About().Checking(), kWait);
    window_.reset();
  }

  void hostTypedIntoTheTableReachesTheNextSearchAndTheCli() {
    BoxLog boxes;  // the source's notice, answered at once
    OpenTab(1);
    QTableWidget* table = window_->About().Table();
    // visualItemRect gives viewport coordinates, so the point is mapped through the viewport; the
    // table itself would be off by its headers.
    const QRect cell = table->visualItemRect(table->item(2, AboutSources::kHostColumn));
    QVERIFY(DoubleClickAt(table->viewport()->mapToGlobal(cell.center())));
    // The ancestor test tells the cell's editor from other line edits, such as the search box;
    // keys sent earlier would go to the wrong widget.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr &&
                                 table->viewport()->isAncestorOf(QApplication::focusWidget()),
                             kWait);
    const std::string host = torrents_->HostPort();
    QVERIFY(PressKeys({QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}));
    QVERIFY(Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                 QString::fromStdString(host)}));
    QVERIFY(PressKeys({QStringLiteral("Return")}));
    QTRY_COMPARE_WITH_TIMEOUT(table->item(2, AboutSources::kHostColumn)->text(),
                              QString::fromStdString(host), kWait);
    // Read once, without retrying: the file must be written by the time the cell shows the host.
    // The closing newline rejects a longer value, such as port 40001 where 4000 was typed.
    const std::string saved = FileText(UserSettingsFile());
    QVERIFY2(saved.find("\nbt1.host = " + host + "\n") != std::string::npos, saved.c_str());

    // On the result page: BT种子1 instead of 搜索引擎1, a keyword, Enter.
    OpenTab(0);
    QVERIFY(ClickAt(IndicatorOf(window_->选择框5)));
    QVERIFY(ClickAt(IndicatorOf(window_->选择框1)));
    QTRY_VERIFY_WITH_TIMEOUT(window_->选择框1->isChecked() && !window_->选择框5->isChecked(),
                             kWait);
    QVERIFY(ClickAt(CentreOf(window_->编辑框1)));
    QTRY_VERIFY_WITH_TIMEOUT(window_->编辑框1->hasFocus(), kWait);
    QVERIFY(Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                 QStringLiteral("film")}));
    // Enter must wait for the last letter, or a shorter keyword would be searched.
    QTRY_COMPARE_WITH_TIMEOUT(window_->编辑框1->text(), QStringLiteral("film"), kWait);
    QVERIFY(PressKeys({QStringLiteral("Return")}));
    QTRY_COMPARE_WITH_TIMEOUT(window_->Results().RowCount(), 3, kWait);
    // The third row can appear before the source has finished.
    QTRY_COMPARE_WITH_TIMEOUT(window_->RunningSources(), 0L, kWait);
    QVERIFY(torrents_->Site().RequestCount() > 0);

    const testkit::ChildResult list = testkit::RunChild(
        BRISCA_CLI_BINARY, {"--list-sources"}, {"XDG_CONFIG_HOME=" + config_.path().toStdString()});
    QCOMPARE(list.exitCode, 0);
    QVERIFY2(list.out.find("bt1\tBT种子1\t1\t" + host + "\tbuilt-in\n") != std::string::npos,
             list.out.c_str());
  }

  void checkFillsTheStateCells() {
    OpenTab(1);
    QVERIFY(ClickAt(CentreOf(window_->About().CheckButton())));
    // Waiting for the start first keeps the next wait from passing before the click is handled.
    QTRY_VERIFY_WITH_TIMEOUT(window_->About().Checking(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->About().Checking(), kWait);
    QTableWidget* table = window_->About().Table();
    const auto state = [table](int row) {
      return table->item(row, AboutSources::kStateColumn)->text();
    };
    // Only the prefix is compared, which leaves the number found open.
    QVERIFY2(state(2).startsWith(QString::fromUtf8("OK　搜索成功，找到 ")), qPrintable(state(2)));
    QVERIFY2(state(1).startsWith(QString::fromUtf8("NOT_CONFIGURED　“搜索引擎2”还没有设置网站")),
             qPrintable(state(1)));
  }

 private:
  void OpenTab(int index) {
    QTabBar* bar = window_->选择夹1->tabBar();
    QVERIFY(ClickAt(bar->mapToGlobal(bar->tabRect(index).center())));
    QTRY_COMPARE_WITH_TIMEOUT(window_->选择夹1->currentIndex(), index, kWait);
  }

  // Members are destroyed in reverse order, so the window goes before the emulators and the
  // folder, even if cleanupTestCase stops at a timed-out wait.
  QTemporaryDir config_;
  std::unique_ptr<testkit::WebSearchEmulator> web_;
  std::unique_ptr<testkit::TorrentAEmulator> torrents_;
  std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(X11SourcesTest)
#include "test_x11_sources.moc"
