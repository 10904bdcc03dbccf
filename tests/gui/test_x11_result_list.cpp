// The result list under a real X server with real input (xdotool): the tips stay on screen
// after the click or menu choice that showed them, and the keys of the list (Enter, Ctrl+C,
// the Menu key, Shift+F10) act on the selected row.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "gui/balloon_tip.h"
#include "gui/main_window.h"
#include "gui/shell_actions.h"
#include "gui_test_support.h"
#include "x11_input.h"

using namespace brisca::gui;
using namespace brisca::gui::testing;

namespace {
const QString kEmptyTitleTip = U("抱歉，您右击是空白标题。或者暂无搜索内容！");
constexpr int kWait = 5000;

QAction* MenuItem(QMenu* menu, const char* text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == U(text)) return action;
  }
  return nullptr;
}

// The tip is up, shows `text`, and the server really draws it: what the screen shows where
// the tip is matches the tip's own picture.
bool TipOnScreen(const QString& text) {
  BalloonTip* tip = BalloonTip::Shown();
  if (tip == nullptr) {
    qWarning("no tip is up");
    return false;
  }
  if (tip->text() != text) {
    qWarning("the tip shows %s", qPrintable(tip->text()));
    return false;
  }
  const QImage drawn = tip->grab().toImage();
  const double different = DifferentPixels(ScreenPixels(tip->geometry()), drawn);
  if (different < 0.05) return true;
  qWarning("the screen differs from the tip in %.0f%% of its pixels", different * 100);
  return false;
}
}  // namespace

class X11ResultListTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    BalloonTip::HideText();
    window_ = OpenFreshMainWindow();
    QVERIFY(window_);
    QVERIFY(FocusWindow(window_.get()));
    view_ = window_->超级列表框1;
    opened_ = std::make_unique<OpenedAddresses>();
  }
  void cleanup() {
    opened_.reset();
    window_->菜单->hide();
    BalloonTip::HideText();
    window_.reset();
  }

  void rightClickTipOnTheEmptyListStaysUp() {
    const QPoint empty = view_->viewport()->mapToGlobal(QPoint(120, 200));
    QVERIFY(ClickAt(empty, 3));  // press (the menu request) and release
    QTRY_VERIFY_WITH_TIMEOUT(BalloonTip::Shown() != nullptr, kWait);
    QTest::qWait(500);
    QVERIFY(TipOnScreen(kEmptyTitleTip));
    QVERIFY(!window_->菜单->isVisible());
    // A small move of the hand keeps it; moving well away closes it.
    QVERIFY(MovePointer(empty + QPoint(10, 5)));
    QTest::qWait(250);
    QVERIFY(BalloonTip::Shown() != nullptr);
    QVERIFY(MovePointer(empty + QPoint(200, 100)));
    QTRY_VERIFY_WITH_TIMEOUT(BalloonTip::Shown() == nullptr, kWait);
    // A key closes it too.
    QVERIFY(ClickAt(empty, 3));
    QTRY_VERIFY_WITH_TIMEOUT(BalloonTip::Shown() != nullptr, kWait);
    QVERIFY(PressKeys({QStringLiteral("Escape")}));
    QTRY_VERIFY_WITH_TIMEOUT(BalloonTip::Shown() == nullptr, kWait);
    // Unattended it goes by itself after a few seconds.
    QVERIFY(ClickAt(empty, 3));
    QTRY_VERIFY_WITH_TIMEOUT(BalloonTip::Shown() != nullptr, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(BalloonTip::Shown() == nullptr, BalloonTip::kShowMilliseconds + kWait);
  }

  void copyTitleFromTheMenuByKeyboardAndByMouse() {
    FillTwoRows();
    for (const bool byMouse : {false, true}) {
      QGuiApplication::clipboard()->setText(QStringLiteral("before"));
      QVERIFY(ClickAt(RowPoint(1), 3));
      QTRY_VERIFY_WITH_TIMEOUT(window_->菜单->isVisible(), kWait);
      QCOMPARE(window_->CurrentRow(), 1);
      QAction* item = MenuItem(window_->菜单, "复制标题");
      if (byMouse) {
        const QRect itemRect = window_->菜单->actionGeometry(item);
        QVERIFY(ClickAt(window_->菜单->mapToGlobal(itemRect.center())));
      } else {
        QVERIFY(PressKeys({QStringLiteral("Down"), QStringLiteral("Return")}));
      }
      QTRY_VERIFY_WITH_TIMEOUT(!window_->菜单->isVisible(), kWait);
      QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), U("第二行 标题"), kWait);
      QTest::qWait(500);  // the focus is back from the menu
      QVERIFY2(TipOnScreen(U("复制 第二行 标题 成功！")), byMouse ? "mouse" : "keyboard");
      BalloonTip::HideText();
    }
  }

  void doubleClickTipForARowWithoutAnAddressStaysUp() {
    AppendRow(window_->Results(), "没有地址", "获取地址失败");
    QTRY_COMPARE(view_->model()->rowCount(), 1);
    QVERIFY(DoubleClickAt(RowPoint(0)));
    QTRY_VERIFY_WITH_TIMEOUT(BalloonTip::Shown() != nullptr, kWait);
    QTest::qWait(500);
    QVERIFY(TipOnScreen(U("抱歉，这一行没有可以打开的网址或磁力链接！")));
    QVERIFY(opened_->list.isEmpty());
  }

  void enterOpensTheSelectedRow() {
    FillTwoRows();
    QVERIFY(ClickAt(RowPoint(0)));
    QTRY_COMPARE_WITH_TIMEOUT(window_->CurrentRow(), 0, kWait);
    QVERIFY(PressKeys({QStringLiteral("Down"), QStringLiteral("Return")}));
    QTRY_COMPARE_WITH_TIMEOUT(opened_->list, QStringList{QStringLiteral("http://pan.example/s/2")},
                              kWait);
    QCOMPARE(window_->CurrentRow(), 1);
    QVERIFY(PressKeys({QStringLiteral("KP_Enter")}));
    QTRY_COMPARE_WITH_TIMEOUT(opened_->list.size(), 2, kWait);
  }

  void ctrlCCopiesTitleAndAddressWithItsTip() {
    FillTwoRows();
    QVERIFY(ClickAt(RowPoint(1)));
    QTRY_COMPARE_WITH_TIMEOUT(window_->CurrentRow(), 1, kWait);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QVERIFY(PressKeys({QStringLiteral("ctrl+c")}));
    const QString copied = U("第二行 标题\r\nhttp://pan.example/s/2");
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), copied, kWait);
    QTest::qWait(500);
    QVERIFY(TipOnScreen(U("复制 第二行 标题\nhttp://pan.example/s/2 成功！")));
    // The tip is at the row, not at the pointer.
    QVERIFY(BalloonTip::Shown()->geometry().top() >= view_->viewport()->mapToGlobal(QPoint()).y());
    // With no row selected nothing is copied: the empty-row tip comes instead.
    BalloonTip::HideText();
    view_->clearSelection();
    QVERIFY(PressKeys({QStringLiteral("ctrl+c")}));
    QTRY_VERIFY_WITH_TIMEOUT(BalloonTip::Shown() != nullptr, kWait);
    QTest::qWait(500);
    QVERIFY(TipOnScreen(kEmptyTitleTip));
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
  }

  void menuKeysOpenThePopupAtTheSelectedRow() {
    FillTwoRows();
    QSignalSpy shown(window_->菜单, &QMenu::aboutToShow);
    for (const QString& keys : {QStringLiteral("Menu"), QStringLiteral("shift+F10")}) {
      QVERIFY(ClickAt(RowPoint(1)));
      QTRY_COMPARE_WITH_TIMEOUT(window_->CurrentRow(), 1, kWait);
      // The pointer well away from the row: the menu must not follow it.
      const QPoint away = window_->mapToGlobal(QPoint(600, 600));
      QVERIFY(MovePointer(away));
      const int before = static_cast<int>(shown.size());
      QVERIFY(PressKeys({keys}));
      QTRY_VERIFY_WITH_TIMEOUT(window_->菜单->isVisible(), kWait);
      QTest::qWait(100);
      QCOMPARE(static_cast<int>(shown.size()), before + 1);  // one menu, not two
      const QRect row = view_->visualRect(view_->model()->index(1, 1));
      const QRect rowOnScreen(view_->viewport()->mapToGlobal(row.topLeft()), row.size());
      const QPoint corner = window_->菜单->geometry().topLeft();
      QVERIFY2(rowOnScreen.adjusted(0, -4, 0, 4).contains(corner), qPrintable(keys));
      QVERIFY((corner - away).manhattanLength() > 100);
      QVERIFY(PressKeys({QStringLiteral("Escape")}));
      QTRY_VERIFY_WITH_TIMEOUT(!window_->菜单->isVisible(), kWait);
    }
    // With no row selected the key shows the empty-row tip at the list, and no menu.
    view_->clearSelection();
    view_->setFocus();
    QVERIFY(PressKeys({QStringLiteral("Menu")}));
    QTRY_VERIFY_WITH_TIMEOUT(BalloonTip::Shown() != nullptr, kWait);
    QTest::qWait(500);
    QVERIFY(TipOnScreen(kEmptyTitleTip));
    QVERIFY(!window_->菜单->isVisible());
  }

 private:
  void FillTwoRows() {
    AppendRow(window_->Results(), "第一行 标题", "http://pan.example/s/1");
    AppendRow(window_->Results(), "第二行 标题", "http://pan.example/s/2");
    QTRY_COMPARE(view_->model()->rowCount(), 2);
  }
  QPoint RowPoint(int row) const {
    return view_->viewport()->mapToGlobal(
        view_->visualRect(view_->model()->index(row, 1)).center());
  }

  std::unique_ptr<MainWindow> window_;
  QTableView* view_ = nullptr;
  std::unique_ptr<OpenedAddresses> opened_;
};

QTEST_MAIN(X11ResultListTest)
#include "test_x11_result_list.moc"
