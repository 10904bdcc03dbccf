// The window on a desktop, under a real X server with real input (xdotool) and Qt's Chinese
// translation loaded as the program loads it: nothing clipped at the start size, the failure
// box (the verdict first, Chinese buttons), the export's folder picker, closing message and
// Escape, 挂机 without a notification area, and an address no program can open.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "export/export_test_folder.h"
#include "gui/balloon_tip.h"
#include "gui/export_pictures.h"
#include "gui/export_window.h"
#include "gui/export_window_widget.h"
#include "gui/idle_tray.h"
#include "gui/program_entry.h"
#include "gui/qt_text.h"
#include "gui/status_bar.h"
#include "gui/tab_control.h"
#include "gui/window_settings.h"
#include "gui_test_support.h"
#include "providers/search_texts.h"
#include "support/scripted_run.h"
#include "x11_input.h"

using namespace brisca::gui;
using namespace brisca::gui::testing;

namespace {
constexpr int kWait = 5000;

// What a control's caption needs beyond the room it has, in pixels (0: the caption is whole),
// measured with the control's own font and style.
int MissingWidth(const QWidget* control) {
  if (const auto* push = qobject_cast<const QPushButton*>(control)) {
    QStyleOptionButton option;
    option.initFrom(push);
    option.text = push->text();
    const QRect room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
    return std::max(0, push->fontMetrics().horizontalAdvance(push->text()) - room.width());
  }
  if (const auto* box = qobject_cast<const QAbstractButton*>(control)) {
    // Check and radio boxes: the indicator, its gap and the caption, as the style lays them.
    return std::max(0, box->sizeHint().width() - box->width());
  }
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    if (label->wordWrap() || label->text().isEmpty()) return 0;
    const int room = label->contentsRect().width() - 2 * std::max(0, label->indent());
    return std::max(0, label->fontMetrics().horizontalAdvance(label->text()) - room);
  }
  return 0;
}

// Every visible captioned control under `root` whose caption does not fit, with the pixels it
// lacks.
QStringList Clipped(const QWidget* root) {
  QStringList clipped;
  for (const QWidget* control : root->findChildren<QWidget*>()) {
    if (!control->isVisibleTo(root) || control->objectName().startsWith(QLatin1String("qt_")))
      continue;
    if (const int missing = MissingWidth(control)) {
      clipped << QStringLiteral("%1 (%2 px)").arg(control->objectName()).arg(missing);
    }
  }
  return clipped;
}

// Runs `act` on the next modal window of type T once it is on screen, from inside its own
// event loop: the call that opened it returns only when it is closed, so the test acts from
// there. The flag turns true when `act` has run.
template <typename T>
std::shared_ptr<bool> OnNextModal(std::function<void(T*)> act) {
  auto done = std::make_shared<bool>(false);
  auto* poll = new QTimer(QCoreApplication::instance());
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [poll, act, done] {
    auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
    if (modal == nullptr || !modal->isVisible() || !QTest::qWaitForWindowExposed(modal, 100))
      return;
    poll->stop();
    poll->deleteLater();
    act(modal);
    *done = true;
  });
  poll->start();
  return done;
}

QStringList ButtonTexts(const QMessageBox* box) {
  QStringList texts;
  for (const QAbstractButton* button : box->buttons()) texts << button->text();
  texts.sort();
  return texts;
}
}  // namespace

class X11DesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = OpenFreshMainWindow();
    QVERIFY(window_);
    QVERIFY(FocusWindow(window_.get()));
  }
  void cleanup() {
    QTRY_COMPARE_WITH_TIMEOUT(window_->RunningSources(), 0L, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(RunningExports(), 0, 60000);
    if (QWidget* exportWindow = CurrentExportWindow()) exportWindow->close();
    SetExportFolderChooser({});
    window_.reset();
  }

  void nothingIsClippedAtTheStartSize() {
    QCOMPARE(window_->size(), QSize(MainWindow::kClientWidth, MainWindow::kClientHeight));
    const QStringList clipped = Clipped(window_.get());
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
    // 挂机 ends where the tab control does, clear of the window's edge; every control is
    // inside the client area.
    QCOMPARE(window_->按钮2->geometry().right(), window_->选择夹1->geometry().right());
    for (const QWidget* control : window_->按钮1->parentWidget()->findChildren<QWidget*>()) {
      if (control->parentWidget() != window_->按钮1->parentWidget() || !control->isVisible())
        continue;
      QVERIFY2(QRect(0, 0, MainWindow::kClientWidth, MainWindow::kClientHeight)
                   .contains(control->geometry()),
               qPrintable(control->objectName()));
    }
    // The status bar's sections show their whole texts.
    for (int section = 0; section < 2; ++section) {
      QCOMPARE(window_->状态条1->Section(section)->text(), window_->状态条1->SectionText(section));
    }
    window_->ExportTxtChosen();
    auto* exportWindow = static_cast<ExportWindow*>(CurrentExportWindow());
    QVERIFY(QTest::qWaitForWindowExposed(exportWindow));
    const QStringList clippedExport = Clipped(exportWindow);
    QVERIFY2(clippedExport.isEmpty(), qPrintable(clippedExport.join(QStringLiteral(", "))));
    // The check sees a clipped caption.
    window_->按钮2->setText(U("挂机挂机挂机"));
    QCOMPARE(Clipped(window_.get()).size(), 1);
  }

  void failureBoxSaysTheVerdictFirstWithChineseButtons() {
    window_->SetSourceRoutine(
        "web", [](const brisca::RunRequest& request, const brisca::RunListener& listener) {
          brisca::testkit::ScriptedRun run(request, listener);
          run.Count("0");
          brisca::RunOutcome outcome;
          outcome.verdict = brisca::Verdict::NoResults;
          outcome.sentence = brisca::Gbk("网站说没有这个关键字的结果。");
          outcome.trace = "request (count): GET 200";
          run.End(outcome);
        });
    OpenWindowSettings()->setValue(QStringLiteral("notice/web"), true);  // no notice first
    window_->编辑框1->setText(U("film"));
    QString sentence, text, details, detailsAfterClick;
    QStringList buttons;
    bool sentenceAbove = false;
    auto done = OnNextModal<QMessageBox>([&](QMessageBox* box) {
      sentence = box->text();
      text = box->informativeText();
      details = box->detailedText();
      buttons = ButtonTexts(box);
      // On screen the sentence is above the run's text.
      auto* first = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      auto* second = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
      sentenceAbove = first != nullptr && second != nullptr &&
                      first->mapToGlobal(QPoint(0, 0)).y() + first->height() <=
                          second->mapToGlobal(QPoint(0, 0)).y();
      QAbstractButton* detailsButton = nullptr;
      for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::ActionRole) detailsButton = button;
      }
      if (detailsButton != nullptr && ClickAt(CentreOf(detailsButton))) {
        (void)QTest::qWaitFor([&] { return detailsButton->text() != buttons.first(); }, kWait);
        detailsAfterClick = detailsButton->text();
      }
      ClickAt(CentreOf(box->button(QMessageBox::Ok)));
    });
    QVERIFY(ClickAt(CentreOf(window_->按钮1)));
    QTRY_VERIFY_WITH_TIMEOUT(*done && QApplication::activeModalWidget() == nullptr, 3 * kWait);
    QCOMPARE(sentence, U("网站说没有这个关键字的结果。"));
    QCOMPARE(text, brisca::gui::FromGbk(brisca::FailureMessageText()));
    QCOMPARE(details, U("request (count): GET 200"));
    QVERIFY(sentenceAbove);
    // Qt's own buttons in Chinese.
    QCOMPARE(buttons, (QStringList{U("显示详情..."), U("确定")}));
    QCOMPARE(detailsAfterClick, U("隐藏详情..."));
    OpenWindowSettings()->remove(QStringLiteral("notice/web"));
  }

  void folderPickerStartsInTheDownloadFolderInChinese() {
    // The user's folders as the desktop names them, in the test's own configuration folder.
    brisca::testing::TestFolder downloads;
    {
      std::ofstream dirs(brisca::testing::kPrivateConfigHome.Folder() + "/user-dirs.dirs");
      dirs << "XDG_DOWNLOAD_DIR=\"" << downloads.path().string() << "\"\n";
    }
    QCOMPARE(ExportStartFolder(), QString::fromStdString(downloads.path().string()));
    AppendRow(window_->Results(), "标题", "http://x/1");
    auto* exportWindow = static_cast<ExportWindow*>(OpenExportWindow(window_->Results()));
    QVERIFY(QTest::qWaitForWindowExposed(exportWindow));
    QString startedIn, cancelText;
    auto done = OnNextModal<QFileDialog>([&](QFileDialog* picker) {
      startedIn = QDir(picker->directory()).canonicalPath();
      if (auto* buttons = picker->findChild<QDialogButtonBox*>()) {
        cancelText = buttons->button(QDialogButtonBox::Cancel)->text();
      }
      if (FocusWindow(picker)) PressKeys({QStringLiteral("Escape")});
    });
    QVERIFY(ClickAt(CentreOf(exportWindow->图形按钮1)));
    QTRY_VERIFY_WITH_TIMEOUT(*done && QApplication::activeModalWidget() == nullptr, 3 * kWait);
    QCOMPARE(startedIn, QDir(QString::fromStdString(downloads.path().string())).canonicalPath());
    QCOMPARE(cancelText, U("取消"));
    QCOMPARE(RunningExports(), 0);  // cancelled: nothing written
    QVERIFY(std::filesystem::is_empty(downloads.path()));

    // Without a download folder the picker starts at home, never in the working folder.
    std::filesystem::remove(brisca::testing::kPrivateConfigHome.Folder() + "/user-dirs.dirs");
    const std::filesystem::path missing = downloads.path() / "gone";
    {
      std::ofstream dirs(brisca::testing::kPrivateConfigHome.Folder() + "/user-dirs.dirs");
      dirs << "XDG_DOWNLOAD_DIR=\"" << missing.string() << "\"\n";
    }
    QCOMPARE(ExportStartFolder(), QDir::homePath());
    std::filesystem::remove(brisca::testing::kPrivateConfigHome.Folder() + "/user-dirs.dirs");
  }

  void exportEndsWithAMessageWhoseButtonOpensTheFolder() {
    brisca::testing::TestFolder folder;
    const QString chosen = QString::fromStdString(folder.path().string());
    SetExportFolderChooser([chosen](QWidget*, const QString&) { return chosen; });
    for (int i = 1; i <= 3; ++i) AppendRow(window_->Results(), "标题" + std::to_string(i), "x");
    OpenedAddresses opened;
    auto* exportWindow = static_cast<ExportWindow*>(OpenExportWindow(window_->Results()));
    QVERIFY(QTest::qWaitForWindowExposed(exportWindow));
    QVERIFY(ClickAt(CentreOf(exportWindow->单选框UTF8)));
    QTRY_VERIFY_WITH_TIMEOUT(exportWindow->单选框UTF8->isChecked(), kWait);
    QString text;
    QStringList buttons;
    std::string written;
    auto done = OnNextModal<QMessageBox>([&](QMessageBox* box) {
      text = box->text();
      buttons = ButtonTexts(box);
      written = brisca::testing::ReadBytes(folder.path() / brisca::testing::Utf8Path("标题2.txt"));
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == U("打开文件夹")) ClickAt(CentreOf(button));
      }
    });
    QVERIFY(ClickAt(CentreOf(exportWindow->图形按钮2)));  // a file per row
    QTRY_VERIFY_WITH_TIMEOUT(*done && QApplication::activeModalWidget() == nullptr, 3 * kWait);
    QCOMPARE(text, U("导出完成！共写入 3 个文件，保存在文件夹：\r\n") + chosen);
    QCOMPARE(buttons, (QStringList{U("打开文件夹"), U("确定")}));
    QCOMPARE(written, std::string("地址：x"));  // UTF-8, as chosen
    QCOMPARE(opened.list, QStringList{QUrl::fromLocalFile(chosen).toString()});

    // OK closes it without opening anything; the GBK default writes GBK.
    exportWindow->单选框GBK->setChecked(true);
    done = OnNextModal<QMessageBox>(
        [&](QMessageBox* box) { ClickAt(CentreOf(box->button(QMessageBox::Ok))); });
    QVERIFY(ClickAt(CentreOf(exportWindow->图形按钮2)));
    QTRY_VERIFY_WITH_TIMEOUT(*done && QApplication::activeModalWidget() == nullptr, 3 * kWait);
    QCOMPARE(opened.list.size(), 1);
    QCOMPARE(brisca::testing::ReadBytes(folder.path() / brisca::testing::Utf8Path("标题2.txt")),
             brisca::Gbk("地址：x"));
  }

  void escapeClosesTheExportWindow() {
    auto* exportWindow = static_cast<ExportWindow*>(OpenExportWindow(window_->Results()));
    QVERIFY(QTest::qWaitForWindowExposed(exportWindow));
    QVERIFY(FocusWindow(exportWindow));
    QVERIFY(PressKeys({QStringLiteral("Escape")}));
    QTRY_VERIFY_WITH_TIMEOUT(CurrentExportWindow() == nullptr, kWait);  // closed and deleted
  }

  void idleWithoutANotificationAreaSaysWhyTheWindowStays() {
    QVERIFY(!IdleTray::Available());
    QVERIFY(ClickAt(CentreOf(window_->按钮2)));
    QTRY_COMPARE_WITH_TIMEOUT(
        BalloonTip::ShownText(),
        U("没有找到系统托盘（通知区域），窗口隐藏后将无法找回，所以只最小化。"), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(window_->windowState() & Qt::WindowMinimized, kWait);
    QVERIFY(!window_->Tray().Shown());
  }

  void anAddressNoProgramOpensIsSaidAndCopied() {
    OpenedAddresses opened;
    opened.succeeds = false;  // as QDesktopServices says when no browser takes it
    AppendRow(window_->Results(), "标题", "http://pan.example/s/1");
    QApplication::clipboard()->setText(U("before"));
    BoxLog boxes;
    QVERIFY(ClickAt(CentreOf(window_->超级列表框1->viewport()) -
                    QPoint(0, window_->超级列表框1->viewport()->height() / 2 - 8)));
    QTRY_COMPARE_WITH_TIMEOUT(window_->CurrentRow(), 0, kWait);
    QVERIFY(PressKeys({QStringLiteral("Return")}));
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), size_t{1}, kWait);
    QCOMPARE(opened.list, QStringList{U("http://pan.example/s/1")});
    QCOMPARE(
        boxes.boxes[0].text,
        U("没有可以打开这个地址的浏览器或程序，地址已复制到剪贴板，可以粘贴到能打开它的程序里："
          "\r\nhttp://pan.example/s/1"));
    QCOMPARE(QApplication::clipboard()->text(), U("http://pan.example/s/1"));
    QVERIFY(BalloonTip::ShownText().isEmpty());  // not the tip of a row without an address
  }

 private:
  std::unique_ptr<MainWindow> window_;
};

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (!InstallChineseQtTexts()) {
    std::fprintf(stderr, "Qt's Chinese translation (qt6-translations-l10n) is missing\n");
    return 1;
  }
  X11DesktopTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_x11_desktop.moc"
