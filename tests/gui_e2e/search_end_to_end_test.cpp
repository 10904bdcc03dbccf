// The whole road of a search through the real window: type a keyword, press Search, answer
// the notice, and watch the source fill the list from the site emulator until the summary
// is in the status bar and Search can be pressed again.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <memory>
#include <vector>

#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/status_bar.h"
#include "gui/window_state.h"
#include "gui/window_texts.h"
#include "providers/search_texts.h"
#include "support/private_config_home.h"
#include "support/share_search_emulator.h"
#include "support/web_search_emulator.h"
#include "text/gbk.h"

using namespace brisca;
using namespace brisca::gui;
using namespace brisca::testkit;

namespace {

constexpr int kWait = 20000;  // ms; generous for the sanitizer builds

QString U(const std::string& utf8) {
  return QString::fromStdString(utf8);
}
QString FromGbkText(const std::string& gbk) {
  return U(Utf8(gbk));
}

}  // namespace

class SearchEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The plain style paints on the GUI thread alone, which ThreadSanitizer can follow.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    web_ = std::make_unique<WebSearchEmulator>();
    share_ = std::make_unique<ShareSearchEmulator>();
    web_->PointHostVariable();
    share_->PointHostVariables();
  }

  void init() {
    StopRequested.store(0);
    SearchRunning.store(false);
    boxes_.clear();
    SetMessageBoxRecorder([this](const ShownBox& box) { boxes_.push_back(box); });
    web_->Site().ClearRequests();
    share_->Site().ClearRequests();
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  void cleanup() {
    web_->Site().SetRequestHook(nullptr);
    // A source holds the window's surface while it runs: let it end first.
    QTRY_COMPARE_WITH_TIMEOUT(window_->RunningSources(), 0L, kWait);
    window_.reset();
    SetMessageBoxRecorder({});
  }

  void webSearchFillsTheListAndReportsTheSummary();
  void aSearchWithoutResultsShowsTheFailureBox();
  void aSourceWithoutASiteIsRefusedBeforeAnyRequest();
  void aPlaceholderCloudDriveSiteIsRefusedByItsCaption();
  void stopEndsTheRunAfterThePageBeingFetched();
  void shareSearchResolvesShareLinksAndLeavesTheClipboardAlone();

 private:
  // Into the search box (the hint goes), type the keyword, press Search. Chinese comes in as
  // an input method's committed text, as it does for a user.
  void Search(const char* keywordUtf8) {
    window_->编辑框1->setFocus();
    QTRY_VERIFY(window_->编辑框1->text().isEmpty());
    QInputMethodEvent typed;
    typed.setCommitString(QString::fromUtf8(keywordUtf8));
    QApplication::sendEvent(window_->编辑框1, &typed);
    QCOMPARE(window_->编辑框1->text(), QString::fromUtf8(keywordUtf8));
    QVERIFY(window_->按钮1->isEnabled());
    QTest::mouseClick(window_->按钮1, Qt::LeftButton);
  }

  // The source's thread exists from the moment Search started it, so it is waited for first:
  // the button is enabled also in the moment before the run has disabled it, and a wait on
  // the button alone could see that moment, then the run, and report a flip as a time-out.
  void WaitForTheRunToEnd() {
    QTRY_COMPARE_WITH_TIMEOUT(window_->RunningSources(), 0L, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(window_->按钮1->isEnabled() && !SearchRunning.load(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(window_->按钮1->text(), QString::fromUtf8("搜索/回车"), kWait);
  }

  QString ShownCell(int row, int column) const {
    const QAbstractItemModel* model = window_->超级列表框1->model();
    return model->data(model->index(row, column)).toString();
  }

  QString StatusSection0() const { return window_->状态条1->SectionText(0); }

  std::unique_ptr<WebSearchEmulator> web_;
  std::unique_ptr<ShareSearchEmulator> share_;
  std::unique_ptr<MainWindow> window_;
  std::vector<ShownBox> boxes_;
};

void SearchEndToEndTest::webSearchFillsTheListAndReportsTheSummary() {
  web_->SetCountText("25");
  web_->SetHits(WebSearchEmulator::NumberedHits(25));
  Search("测试");

  // The notice of 搜索引擎1 comes first; the run starts once it is closed.
  QVERIFY(!boxes_.empty());
  QCOMPARE(boxes_[0].text, QString::fromUtf8(texts::kNoticeWebSearch));
  QCOMPARE(boxes_[0].icon, BoxIcon::Information);

  WaitForTheRunToEnd();
  QTRY_COMPARE_WITH_TIMEOUT(window_->超级列表框1->model()->rowCount(), 25, kWait);
  QCOMPARE(ShownCell(0, 0), QStringLiteral("1"));
  QCOMPARE(ShownCell(0, 1), QString::fromUtf8("测试资料1.rar"));
  QCOMPARE(ShownCell(0, 2), QString::fromUtf8("http://pan.baidu.com/s/测试1"));
  QCOMPARE(ShownCell(24, 0), QStringLiteral("25"));
  QCOMPARE(ShownCell(24, 1), QString::fromUtf8("测试资料25.rar"));
  QTRY_COMPARE_WITH_TIMEOUT(
      StatusSection0(),
      QString::fromUtf8("搜索到 25 个结果!　丨成功了 25个结果!　丨过滤了 0 个错误数据!"), kWait);
  QCOMPARE(boxes_.size(), std::size_t{1});  // no failure box

  // The emulator saw the chosen site (百度网盘, checked at start) and the keyword.
  const std::vector<std::string> targets = web_->Site().Targets();
  QCOMPARE(targets.size(), std::size_t{4});
  QVERIFY(targets[1].find("q=site%3Apan.baidu.com+%E6%B5%8B%E8%AF%95&") != std::string::npos);
  QVERIFY(targets[1].find("&first=1&FORM=PQRE") != std::string::npos);
}

void SearchEndToEndTest::aSearchWithoutResultsShowsTheFailureBox() {
  web_->SetCountText("25");
  // Without the count span's class neither of the source's layouts finds a count.
  web_->OmitMarker("sb_count\">");
  Search("测试");
  WaitForTheRunToEnd();
  QTRY_COMPARE_WITH_TIMEOUT(boxes_.size(), std::size_t{2}, kWait);
  // The verdict comes first, then the box's text as it always was, and the run's trace waits
  // behind the details button.
  const QString verdict =
      U(web_->HostPort()) + QString::fromUtf8(
                                " 的页面已不再是该搜索源预期的样子（找不到标记“sb_count\">”），"
                                "该搜索源可能需要更新。");
  QCOMPARE(boxes_[1].lead, verdict);
  QCOMPARE(boxes_[1].text, FromGbkText(FailureMessageText()));
  QVERIFY2(boxes_[1].detailedText.startsWith(QStringLiteral("request (count): GET 200, ")),
           qPrintable(boxes_[1].detailedText));
  QVERIFY2(boxes_[1].detailedText.contains(
               QString::fromUtf8("count page: count marker \"sb_count\">\" missing")),
           qPrintable(boxes_[1].detailedText));
  QCOMPARE(boxes_[1].caption, QString::fromUtf8("Tovik温馨提醒："));
  QCOMPARE(boxes_[1].icon, BoxIcon::Error);
  QCOMPARE(window_->超级列表框1->model()->rowCount(), 0);
  QTRY_COMPARE_WITH_TIMEOUT(
      StatusSection0(),
      QString::fromUtf8("搜索到 0 个结果!　丨成功了 0个结果!　丨过滤了 0 个错误数据!"), kWait);
  QCOMPARE(web_->Site().RequestCount(), 1);
  web_->ClearOmissions();
}

// BT种子1's host is the .invalid placeholder while no variable points it anywhere.
void SearchEndToEndTest::aSourceWithoutASiteIsRefusedBeforeAnyRequest() {
  SetEnvironment("BRISCA_TORRENT_A_HOST", "");
  QCheckBox* web = window_->选择框5;
  QCheckBox* bt1 = window_->选择框1;
  QTest::mouseClick(web, Qt::LeftButton, Qt::NoModifier, QPoint(7, web->height() / 2));
  QTest::mouseClick(bt1, Qt::LeftButton, Qt::NoModifier, QPoint(7, bt1->height() / 2));
  QVERIFY(bt1->isChecked());
  QVERIFY(!web->isChecked());
  Search("测试");
  // At once, on the click: the error box names the source and the variable, no notice
  // comes, no run starts.
  QCOMPARE(boxes_.size(), std::size_t{1});
  QCOMPARE(boxes_[0].icon, BoxIcon::Error);
  // The sentence, then what to do in the window: the 关于软件 page's table.
  QCOMPARE(boxes_[0].text,
           QString::fromUtf8(
               "“BT种子1”还没有设置网站：请用环境变量 BRISCA_TORRENT_A_HOST "
               "指定它的网址（主机名[:端口]），或在用户的搜索源文件夹中用定义文件填写 host。"
               "\n\n在窗口中设置：打开“关于软件”页，在搜索源表格的“网站”一栏双击“BT种子1”一行，"
               "填写它的网址（主机名[:端口]），再搜索。"));
  QCOMPARE(window_->RunningSources(), 0L);
  QVERIFY(window_->按钮1->isEnabled());
}

void SearchEndToEndTest::aPlaceholderCloudDriveSiteIsRefusedByItsCaption() {
  // GXP共享盘's host is a placeholder under .invalid.
  QRadioButton* gxp = nullptr;
  QRadioButton* baidu = nullptr;
  for (QRadioButton* radio : window_->单选框) {
    if (radio->text() == QString::fromUtf8("GXP共享盘")) gxp = radio;
    if (radio->text() == QString::fromUtf8("百度网盘")) baidu = radio;
  }
  QVERIFY(gxp != nullptr && baidu != nullptr);
  gxp->click();
  Search("测试");
  QCOMPARE(boxes_.size(), std::size_t{1});
  QCOMPARE(boxes_[0].icon, BoxIcon::Error);
  QVERIFY2(boxes_[0].text.startsWith(QString::fromUtf8("“GXP共享盘”还没有设置网站：")),
           qPrintable(boxes_[0].text));
  QCOMPARE(window_->RunningSources(), 0L);
  QCOMPARE(web_->Site().RequestCount(), 0);
  baidu->click();  // the chosen site outlives the window
}

void SearchEndToEndTest::stopEndsTheRunAfterThePageBeingFetched() {
  web_->SetCountText("50");
  web_->SetHits(WebSearchEmulator::NumberedHits(50));
  MainWindow* window = window_.get();
  // Stop is pressed on the window while page 3 is on its way; the page still comes back.
  web_->Site().SetRequestHook([window](const SiteRequest& request) {
    if (request.target.find("&first=21&") == std::string::npos) return;
    QMetaObject::invokeMethod(
        window, [window] { QTest::mouseClick(window->按钮3, Qt::LeftButton); },
        Qt::BlockingQueuedConnection);
  });
  Search("测试");
  WaitForTheRunToEnd();
  QTRY_COMPARE_WITH_TIMEOUT(
      StatusSection0(),
      QString::fromUtf8("搜索到 50 个结果!　丨成功了 20个结果!　丨还有 30 个数据未显示噢!"), kWait);
  QCOMPARE(window_->超级列表框1->model()->rowCount(), 20);
  QCOMPARE(web_->Site().RequestCount(), 4);
  QVERIFY(!window_->按钮3->isEnabled());
  QCOMPARE(StopRequested.load(), 0);
}

void SearchEndToEndTest::shareSearchResolvesShareLinksAndLeavesTheClipboardAlone() {
  QApplication::clipboard()->setText(QString::fromUtf8("用户复制的内容"));
  share_->SetCountText("3");
  share_->SetHits(ShareSearchEmulator::NumberedHits(3));
  QCheckBox* box = window_->选择框4;
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(7, box->height() / 2));
  QVERIFY(box->isChecked());
  QVERIFY(!window_->选择框5->isChecked());
  Search("测试");
  QVERIFY(!boxes_.empty());
  QCOMPARE(boxes_[0].text, QString::fromUtf8(texts::kNoticeShareSearch));

  WaitForTheRunToEnd();
  QTRY_COMPARE_WITH_TIMEOUT(window_->超级列表框1->model()->rowCount(), 3, kWait);
  QCOMPARE(ShownCell(2, 1), QString::fromUtf8("分享资料3.zip"));
  QCOMPARE(ShownCell(2, 2),
           U("http://" + share_->CloudDisk().HostPort() + "/share/link?uk=103&shareid=203"));
  QTRY_COMPARE_WITH_TIMEOUT(
      StatusSection0(),
      QString::fromUtf8("搜索到 3 个结果!　丨成功了 3个结果!　丨过滤了 0 个错误数据!"), kWait);
  QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8("用户复制的内容"));
}

QTEST_MAIN(SearchEndToEndTest)
#include "search_end_to_end_test.moc"
