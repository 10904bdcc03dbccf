// The 关于软件 page sets the program up: the table of sources (a host entered there reaches
// the next search and brisca-cli), 检测 with its verdicts, the proxy setting, and the box that
// refuses a source without a site opening the table. Every test works in a configuration
// folder of its own (XDG_CONFIG_HOME), never the user's.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <memory>
#include <sstream>

#include "cli/child_process.h"
#include "gui/about_sources.h"
#include "gui/main_window.h"
#include "gui/tab_control.h"
#include "gui_test_support.h"
#include "http/tinyproxy_process.h"
#include "providers/source_registry.h"
#include "providers/user_settings.h"
#include "support/loopback_site.h"
#include "support/torrent_a_emulator.h"
#include "support/web_search_emulator.h"

using namespace brisca;
using namespace brisca::gui;
using namespace brisca::gui::testing;
using brisca::testkit::RunChild;

namespace {

constexpr int kWait = 20000;  // ms; generous for the sanitizer builds

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

class AboutSourcesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(config_.isValid());
    // Before the registry's first use: the user's folder is read once.
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    for (const char* name : {"BRISCA_SOURCES_DIR", "BRISCA_TORRENT_A_HOST", "BRISCA_TORRENT_B_HOST",
                             "BRISCA_SHARE_SEARCH_HOST", "http_proxy", "https_proxy"}) {
      qunsetenv(name);
    }
    settingsFile_ = UserSettingsFile();
    QCOMPARE(QString::fromStdString(settingsFile_),
             config_.filePath(QStringLiteral("brisca/settings.conf")));
    web_ = std::make_unique<testkit::WebSearchEmulator>();
    web_->SetCountText("3");
    web_->SetHits(testkit::WebSearchEmulator::NumberedHits(3));
    web_->PointHostVariable();
    torrents_ = std::make_unique<testkit::TorrentAEmulator>();
    torrents_->SetCountText("3");
    torrents_->SetHits(testkit::TorrentAEmulator::NumberedHits(3));
  }

  void init() {
    ResetSharedState();
    boxes_ = std::make_unique<BoxLog>();
    std::remove(settingsFile_.c_str());
    torrents_->Site().ClearRequests();
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void cleanup() {
    QTRY_COMPARE_WITH_TIMEOUT(window_->RunningSources(), 0L, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->About().Checking(), kWait);
    window_.reset();
    boxes_.reset();
  }

  void pageShowsTheVersionTheFolderAndATableOfSources() {
    AboutSources& about = window_->About();
    QTableWidget* table = about.Table();
    QVERIFY(!table->isVisible());  // the result list's page is shown first
    window_->选择夹1->setCurrentIndex(1);
    QVERIFY(table->isVisible());
    QCOMPARE(table->columnCount(), 4);
    QStringList headers;
    for (int c = 0; c < 4; ++c) headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, QStringList({U("来源"), U("网站"), U("状态"), U("定义文件")}));
    QCOMPARE(table->rowCount(), static_cast<int>(Sources().Loaded().size()));
    QCOMPARE(table->item(0, 0)->text(), U("搜索引擎1（web）"));
    QCOMPARE(table->item(2, 1)->text(), U("torrent-index-a.invalid"));
    QCOMPARE(table->item(2, 2)->text(), U("未检测"));
    QCOMPARE(table->item(2, 3)->text(), U("内置"));
    QVERIFY(about.Info()->text().startsWith(U("版本 ") + U(BRISCA_TEST_VERSION)));
    QVERIFY(about.Info()->text().contains(config_.filePath(QStringLiteral("brisca/sources/"))));

    // Everything inside the tab control, nothing over the about text or another control.
    TabControl* tabs = window_->选择夹1;
    const auto rectOf = [tabs](QWidget* w) {
      return QRect(w->mapTo(tabs, QPoint(0, 0)), w->size());
    };
    const QList<QWidget*> controls = {about.Info(),           table,
                                      about.ProxyChoiceBox(), about.ProxyHostEdit(),
                                      about.CheckButton(),    about.Messages()};
    for (QWidget* control : controls) {
      QVERIFY2(tabs->rect().contains(rectOf(control)), qPrintable(control->objectName()));
      QVERIFY(!rectOf(control).intersects(rectOf(window_->透明标签1)));
      for (QWidget* other : controls) {
        if (other != control) QVERIFY(!rectOf(control).intersects(rectOf(other)));
      }
    }
  }

  // Typed into the 网站 cell with the keyboard, as a user does: F2, the text, Enter.
  void hostEnteredInTheTableReachesTheNextSearchAndTheCli() {
    const std::string host = torrents_->HostPort();
    EnterHost(2, QString::fromStdString("http://" + host + "/"));
    // Saved as the host alone, the scheme and the slash taken off; nothing else is written.
    const std::string saved = FileText(settingsFile_);
    QVERIFY2(saved.find("\nbt1.host = " + host + "\n") != std::string::npos, saved.c_str());
    QVERIFY(saved.find("torrent-index") == std::string::npos);
    QCOMPARE(window_->About().Table()->item(2, 1)->text(), QString::fromStdString(host));

    // The next search of BT种子1 goes to the emulator.
    window_->选择夹1->setCurrentIndex(0);
    ClickIndicator(window_->选择框5);  // off: web
    ClickIndicator(window_->选择框1);  // on: bt1
    window_->编辑框1->setText(U("电影"));
    QTest::mouseClick(window_->按钮1, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window_->RunningSources(), 0L, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(window_->Results().RowCount(), 3, kWait);
    QVERIFY(torrents_->Site().RequestCount() > 0);

    // brisca-cli reads the same file: its list shows the host, and its search reaches it.
    const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + config_.path().toStdString()};
    const testkit::ChildResult list = RunChild(BRISCA_CLI_BINARY, {"--list-sources"}, env);
    QCOMPARE(list.exitCode, 0);
    QVERIFY2(list.out.find("bt1\tBT种子1\t1\t" + host + "\tbuilt-in\n") != std::string::npos,
             list.out.c_str());
    const int before = torrents_->Site().RequestCount();
    const testkit::ChildResult run = RunChild(BRISCA_CLI_BINARY, {"--source", "bt1", "电影"}, env);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(torrents_->Site().RequestCount() > before);
    QVERIFY2(run.out.find("magnet:?xt=urn:btih:HASH1") != std::string::npos, run.out.c_str());

    // An emptied cell goes back to the definition's host.
    EnterHost(2, QString());
    QCOMPARE(window_->About().Table()->item(2, 1)->text(), U("torrent-index-a.invalid"));
    QVERIFY(FileText(settingsFile_).find("bt1.host") == std::string::npos);
  }

  void aBadHostIsRefusedWithItsReason() {
    EnterHost(2, U("127.0.0.1:8080"));
    for (const QString& bad : {U("http://a.example/path"), U("user@a.example"), U("a b")}) {
      EnterHost(2, bad);
      QCOMPARE(window_->About().Table()->item(2, 1)->text(), U("127.0.0.1:8080"));
      const QString messages = window_->About().Messages()->toPlainText();
      QVERIFY2(messages.contains(U("“") + bad + U("”不是网站的主机名")), qPrintable(messages));
      QVERIFY(FileText(settingsFile_).find("bt1.host = 127.0.0.1:8080\n") != std::string::npos);
    }
  }

  void aHostVariableWinsAndTheCellSaysSo() {
    // The web source's variable points at the emulator (initTestCase).
    QTableWidgetItem* web = window_->About().Table()->item(0, 1);
    QCOMPARE(web->text(), QString::fromStdString(web_->HostPort()));
    QVERIFY(!(web->flags() & Qt::ItemIsEditable));
    QVERIFY2(web->toolTip().contains(U("BRISCA_WEB_SEARCH_HOST")), qPrintable(web->toolTip()));
    QVERIFY(window_->About().Table()->item(2, 1)->flags() & Qt::ItemIsEditable);
  }

  void checkFillsTheStateCells() {
    EnterHost(2, QString::fromStdString(torrents_->HostPort()));
    QTest::mouseClick(window_->About().CheckButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window_->About().CheckButton()->isEnabled(), kWait);
    QTableWidget* table = window_->About().Table();
    QVERIFY2(table->item(0, 2)->text().startsWith(U("OK　搜索成功")),
             qPrintable(table->item(0, 2)->text()));
    QVERIFY2(table->item(2, 2)->text().startsWith(U("OK　")),
             qPrintable(table->item(2, 2)->text()));
    // No host for BT种子2: its sentence says what to set.
    QVERIFY2(table->item(3, 2)->text().startsWith(U("NOT_CONFIGURED　“BT种子2”还没有设置网站")),
             qPrintable(table->item(3, 2)->text()));
    QVERIFY(torrents_->Site().RequestCount() > 0);
  }

  // The real box, its second button pressed.
  void refusalOfASourceWithoutASiteOpensTheTable() {
    boxes_.reset();  // no recorder: the box is shown
    QString text;
    bool pressed = false;
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()),
                               kWait);
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      text = box->text();
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == U("设置网站…")) {
          QTest::mouseClick(button, Qt::LeftButton);
          pressed = true;
          return;
        }
      }
      box->reject();
    });
    ClickIndicator(window_->选择框5);
    ClickIndicator(window_->选择框1);
    window_->编辑框1->setText(U("电影"));
    QTest::mouseClick(window_->按钮1, Qt::LeftButton);
    QVERIFY2(pressed, qPrintable(text));
    QVERIFY2(text.startsWith(U("“BT种子1”还没有设置网站：")), qPrintable(text));
    QVERIFY2(
        text.contains(U("在窗口中设置：打开“关于软件”页，在搜索源表格的“网站”一栏双击“BT种子1”")),
        qPrintable(text));
    QCOMPARE(window_->RunningSources(), 0L);
    QTableWidget* table = window_->About().Table();
    QCOMPARE(window_->选择夹1->currentIndex(), 1);
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(table->currentColumn(), 1);
    // The window's keyboard focus is in the table (offscreen, the window itself is made
    // active again by hand once the box has gone).
    QCOMPARE(window_->focusWidget(), table);
    window_->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), table);
  }

  void proxySettingIsSavedAndTakenBySearchesAndTheCli() {
    if (test::TinyproxyProcess::Binary().empty()) QSKIP("tinyproxy is not installed");
    test::TinyproxyProcess proxy;
    QVERIFY(proxy.Running());
    EnterHost(2, QString::fromStdString(torrents_->HostPort()));
    AboutSources& about = window_->About();
    window_->选择夹1->setCurrentIndex(1);
    about.ProxyChoiceBox()->setCurrentIndex(1);
    QVERIFY(about.ProxyHostEdit()->isEnabled());
    // No port: refused, nothing saved.
    TypeProxy(U("127.0.0.1"));
    QVERIFY2(about.Messages()->toPlainText().contains(U("不是“主机名:端口”")),
             qPrintable(about.Messages()->toPlainText()));
    QVERIFY(FileText(settingsFile_).find("proxy = none\n") != std::string::npos);
    TypeProxy(QString::fromStdString(proxy.HostPort()));
    QVERIFY2(
        FileText(settingsFile_).find("proxy = " + proxy.HostPort() + "\n") != std::string::npos,
        FileText(settingsFile_).c_str());

    window_->选择夹1->setCurrentIndex(0);
    ClickIndicator(window_->选择框5);
    ClickIndicator(window_->选择框1);
    window_->编辑框1->setText(U("电影"));
    QTest::mouseClick(window_->按钮1, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window_->RunningSources(), 0L, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(window_->Results().RowCount(), 3, kWait);
    std::vector<testkit::SiteRequest> requests = torrents_->Site().Requests();
    QVERIFY(!requests.empty());
    for (const testkit::SiteRequest& request : requests) {
      QVERIFY2(request.Header("Via").find("tinyproxy") != std::string::npos,
               request.target.c_str());
    }
    // brisca-cli without --proxy takes the saved one; --proxy none goes direct.
    const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + config_.path().toStdString()};
    torrents_->Site().ClearRequests();
    QCOMPARE(RunChild(BRISCA_CLI_BINARY, {"--source", "bt1", "电影"}, env).exitCode, 0);
    requests = torrents_->Site().Requests();
    QVERIFY(!requests.empty());
    QVERIFY(requests.front().Header("Via").find("tinyproxy") != std::string::npos);
    torrents_->Site().ClearRequests();
    QCOMPARE(
        RunChild(BRISCA_CLI_BINARY, {"--proxy", "none", "--source", "bt1", "电影"}, env).exitCode,
        0);
    requests = torrents_->Site().Requests();
    QVERIFY(!requests.empty());
    QVERIFY(!requests.front().HasHeader("Via"));

    // The side-by-side search with its link checks: the source's requests and the checks'
    // both through the proxy.
    testkit::LoopbackSite disk(
        [](const testkit::SiteRequest&) { return testkit::SiteReply::Html("<html>资料</html>"); });
    qputenv("BRISCA_CLOUD_DISK_HOST", QByteArray::fromStdString(disk.HostPort()));
    web_->SetCountText("1");
    web_->SetHits({{"资料1", disk.Origin() + "/s/1"}});
    web_->Site().ClearRequests();
    ClickIndicator(window_->选择框1);  // off: bt1
    ClickIndicator(window_->选择框5);  // on: web
    ClickIndicator(window_->选择框检测链接);
    QTest::mouseClick(window_->按钮1, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window_->RunningSources(), 0L, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(disk.RequestCount(), 1, kWait);
    QVERIFY(disk.Requests().front().Header("Via").find("tinyproxy") != std::string::npos);
    QVERIFY(!web_->Site().Requests().empty());
    for (const testkit::SiteRequest& request : web_->Site().Requests()) {
      QVERIFY(request.Header("Via").find("tinyproxy") != std::string::npos);
    }
    ClickIndicator(window_->选择框检测链接);
    qunsetenv("BRISCA_CLOUD_DISK_HOST");
    web_->SetCountText("3");
    web_->SetHits(testkit::WebSearchEmulator::NumberedHits(3));

    // Back to none: saved at once.
    about.ProxyChoiceBox()->setCurrentIndex(0);
    QVERIFY(!about.ProxyHostEdit()->isEnabled());
    QVERIFY(FileText(settingsFile_).find("proxy = none\n") != std::string::npos);
  }

 private:
  // The 关于软件 page, the 网站 cell of `row`, F2, the text typed over it, Enter.
  void EnterHost(int row, const QString& text) {
    window_->选择夹1->setCurrentIndex(1);
    QTableWidget* table = window_->About().Table();
    table->setFocus();
    table->setCurrentCell(row, AboutSources::kHostColumn);
    QTest::keyClick(table, Qt::Key_F2);
    // The cell's editor, open in the table's viewport with the keyboard focus.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor != nullptr && table->viewport()->isAncestorOf(editor));
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QPointer<QLineEdit> open(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits and closes the editor from the event loop.
    QTRY_VERIFY(open.isNull());
  }

  void TypeProxy(const QString& text) {
    QLineEdit* edit = window_->About().ProxyHostEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  QTemporaryDir config_;
  std::string settingsFile_;
  std::unique_ptr<testkit::WebSearchEmulator> web_;
  std::unique_ptr<testkit::TorrentAEmulator> torrents_;
  std::unique_ptr<BoxLog> boxes_;  // every box recorded, none shown
  std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(AboutSourcesTest)
#include "test_about_sources.moc"
