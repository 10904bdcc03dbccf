// The result list: rows from a worker reach the view, a missing row reads empty, and the
// actions on a row (open, the popup menu, the copy items, the short-address notice).
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <thread>

#include "gui/balloon_tip.h"
#include "gui/export_window.h"
#include "gui/main_window.h"
#include "gui/shell_actions.h"
#include "gui/window_texts.h"
#include "gui_test_support.h"

using namespace brisca::gui;
using namespace brisca::gui::testing;

namespace {
// Feeds rows into the main window's result list, from a worker thread or directly, and checks what
// comes out at the other end: the view's model, the clipboard, the balloon tip, the message boxes
// and the recorded addresses. The model catches up with the list only when the event loop runs, so
// a test waits for the expected row count before it selects or clicks a row. Mouse actions are
// sent to the view as events, while menu items are found by their text and triggered directly.
// Each test has its own window and starts without a tip on show.
QString Cell(QAbstractItemModel* model, int row, int column) {
  return model->data(model->index(row, column)).toString();
}

// The match has to be exact, because "复制地址" is also the beginning of the item for short addresses.
// Returns null if no item carries the text.
QAction* MenuItem(MainWindow& window, const char* text) {
  for (QAction* action : window.菜单->actions()) {
    if (action->text() == U(text)) return action;
  }
  return nullptr;
}

// A right click as the user makes it: the press selects the row, then the menu request.
void RightClick(QTableView* view, QPoint pos) {
  // The viewport, not the view itself, is what receives mouse events in an item view, and pos is
  // in its coordinates.
  QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, pos);
  QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, pos);
  // Simulated mouse events do not produce a menu request, so it is built by hand. sendEvent()
  // delivers it directly, and the handler has finished when the function returns.
  QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
  QCoreApplication::sendEvent(view->viewport(), &event);
}

// Uses the title column. The row must already have reached the model, or there is no rectangle to
// take the centre of.
QPoint RowCentre(QTableView* view, int row) {
  return view->visualRect(view->model()->index(row, 1)).center();
}

// Five pixels above the lower edge, which is free of rows only as long as the test fills few of
// them.
QPoint BelowTheRows(QTableView* view) {
  return {100, view->viewport()->height() - 5};
}
}  // namespace

// The window owns the view and the result list; the two raw pointers are taken afresh for each
// test.
class ResultListTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = OpenFreshMainWindow();
    QVERIFY(window_);
    view_ = window_->超级列表框1;
    model_ = view_->model();
    // The tip is reached through static functions and not through the window, so one left by the
    // previous test could pass for this test's result.
    BalloonTip::HideText();
    opened_ = std::make_unique<OpenedAddresses>();
  }
  void cleanup() {
    opened_.reset();
    // The export window has no parent and would outlive the main window. It is closed first, while
    // the result list it was opened on still exists.
    if (QWidget* exportWindow = CurrentExportWindow()) exportWindow->close();
    window_.reset();
  }

  void rowsFromAWorkerAppear() {
    // The row protocol from a worker, pausing with one row half filled (a source that
    // resolves the address before writing it).
    constexpr int kRows = 5000;
    brisca::ResultList& list = window_->Results();
    std::mutex mutex;
    std::condition_variable changed;
    bool halfFilled = false, resume = false;
    std::thread worker([&] {
      list.Clear();
      for (int i = 1; i <= kRows; ++i) {
        const int row = list.AppendEmptyRow();
        // Rows are indexed from 0 and numbered from 1: after the tenth append, row is 9 and the
        // count written is 10. This holds because the worker is the only one appending.
        list.SetCell(row, 0, std::to_string(list.RowCount()));
        list.SetCell(row, 1, brisca::Gbk("标题" + std::to_string(i)));
        // Stops between title and address, which leaves row 9 with two of its three cells written.
        if (i == 10) {
          std::unique_lock lock(mutex);
          halfFilled = true;
          changed.notify_all();
          // Waiting releases the mutex, so the GUI thread can read halfFilled and set resume. The
          // predicate covers spurious wake-ups.
          changed.wait(lock, [&] { return resume; });
        }
        list.SetCell(row, 2, "http://x.example/" + std::to_string(i));
      }
    });
    {
      // The GUI thread keeps serving events while the worker is paused.
      QTRY_VERIFY([&] {
        // The condition is evaluated again and again between rounds of event handling, so the lock
        // is held just for the read.
        std::lock_guard lock(mutex);
        return halfFilled;
      }());
    }
    QTRY_COMPARE(model_->rowCount(), 10);
    QCOMPARE(Cell(model_, 9, 0), QStringLiteral("10"));
    QCOMPARE(Cell(model_, 9, 1), U("标题10"));
    QCOMPARE(Cell(model_, 9, 2), QString());
    // The spy has to be in place before the worker resumes, or the change that brings the missing
    // address could go unnoticed.
    QSignalSpy filled(model_, &QAbstractItemModel::dataChanged);
    {
      std::lock_guard lock(mutex);
      // Set under the mutex so that the worker cannot miss it between testing the predicate and
      // going to sleep.
      resume = true;
      changed.notify_all();
    }
    QTRY_COMPARE(model_->rowCount(), kRows);
    // The row count reaches 5000 when the last row is appended, possibly before its cells are
    // written; the join makes sure they are before they are read.
    worker.join();
    QTRY_VERIFY(!filled.isEmpty());  // the view hears of the address filled in later
    QCOMPARE(Cell(model_, 9, 2), QStringLiteral("http://x.example/10"));
    for (int row : {0, 1, 2, kRows - 1}) {
      QCOMPARE(Cell(model_, row, 0), QString::number(row + 1));
      QCOMPARE(Cell(model_, row, 1), U("标题") + QString::number(row + 1));
    }
    // A new run empties the list and numbers from 1 again.
    std::thread second([&] {
      list.Clear();
      for (int i = 0; i < 3; ++i) AppendRow(list, "新" + std::to_string(i), "http://y.example/");
    });
    // Joined without serving events in between, so the model still has to learn of both the
    // clearing and the three new rows.
    second.join();
    QTRY_COMPARE(model_->rowCount(), 3);
    QCOMPARE(Cell(model_, 0, 0), QStringLiteral("1"));
    QCOMPARE(Cell(model_, 2, 0), QStringLiteral("3"));
    QCOMPARE(Cell(model_, 2, 1), U("新2"));
  }

  // The appended rows are announced together: a thousand appends must cause a single rowsInserted
  // signal, not one signal per row.
  void manyRowsComeAsOneUpdate() {
    QSignalSpy inserted(model_, &QAbstractItemModel::rowsInserted);
    for (int i = 0; i < 1000; ++i) AppendRow(window_->Results(), "t", "http://x.example/");
    QCOMPARE(model_->rowCount(), 0);  // nothing reaches the view before the loop runs
    QTRY_COMPARE(model_->rowCount(), 1000);
    QCOMPARE(inserted.size(), 1);
  }

  void aRowNoLongerInTheListReadsEmpty() {
    for (int i = 0; i < 3; ++i) AppendRow(window_->Results(), "t", "http://x.example/");
    QTRY_COMPARE(model_->rowCount(), 3);
    window_->Results().Clear();  // the view has not heard of it yet
    // List and model disagree on purpose here: the list has 0 rows, the model still 3. Reading or
    // copying row 2 in that state must give empty text instead of reaching past the end.
    QCOMPARE(model_->rowCount(), 3);
    QCOMPARE(Cell(model_, 2, 1), QString());
    view_->selectRow(2);
    QCOMPARE(window_->CurrentRow(), 2);
    window_->CopyTitleChosen();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    // Once the event loop has run the model follows, and the selection disappears with its row.
    QTRY_COMPARE(model_->rowCount(), 0);
    QCOMPARE(window_->CurrentRow(), -1);
  }

  void copyItems_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("tip");
    const QString a = U("电影 合集"), b = QStringLiteral("http://pan.example/s/1");
    QTest::newRow("title") << U("复制标题") << a << b << a << U("复制 ") + a + U(" 成功！");
    QTest::newRow("address") << U("复制地址") << a << b << b << U("复制 ") + b + U(" 成功！");
    // The separators differ: title and address are joined by \r\n on the clipboard but by \n in
    // the tip.
    QTest::newRow("title and address") << U("复制标题+地址") << a << b << a + U("\r\n") + b
                                       << U("复制 ") + a + U("\n") + b + U(" 成功！");
    // An empty address is still copied and reported. The tip then has two blanks in a row, since
    // nothing stands between the blank before the text and the one after it.
    QTest::newRow("address not yet there")
        << U("复制地址") << a << QString() << QString() << U("复制  成功！");
  }
  void copyItems() {
    QFETCH(QString, item);
    QFETCH(QString, title);
    QFETCH(QString, address);
    QFETCH(QString, clipboard);
    QFETCH(QString, tip);
    // The row under test is the second one, so code that always took row 0 would copy the wrong
    // text.
    AppendRow(window_->Results(), "first", "http://other.example/");
    AppendRow(window_->Results(), title.toStdString(), address.toStdString());
    QTRY_COMPARE(model_->rowCount(), 2);
    // A known starting text distinguishes a clipboard that was set to empty from one that was
    // never touched.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    RightClick(view_, RowCentre(view_, 1));
    QCOMPARE(window_->CurrentRow(), 1);
    QTRY_VERIFY(window_->菜单->isVisible());
    // The temporary byte array lives until the end of the full expression, so the pointer is valid
    // throughout the call.
    QAction* action = MenuItem(*window_, item.toUtf8().constData());
    QVERIFY(action);
    action->trigger();
    // Triggering the action from code does not close the popup as a mouse click would.
    window_->菜单->hide();
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(BalloonTip::ShownText(), tip);
  }

  // Three ways to have no title under the pointer: an empty list, a row with a number only, and
  // the space below the rows. Each must show the tip and no menu.
  void emptyTitleTipAndNoMenu() {
    const QString tip = U("抱歉，您右击是空白标题。或者暂无搜索内容！");
    // An empty list.
    RightClick(view_, BelowTheRows(view_));
    QCOMPARE(BalloonTip::ShownText(), tip);
    QVERIFY(!window_->菜单->isVisible());
    // A row a source has numbered but not yet titled.
    const int row = window_->Results().AppendEmptyRow();
    window_->Results().SetCell(row, 0, "1");
    QTRY_COMPARE(model_->rowCount(), 1);
    // Cleared so that the next check cannot be satisfied by the tip already shown.
    BalloonTip::HideText();
    RightClick(view_, RowCentre(view_, 0));
    QCOMPARE(window_->CurrentRow(), 0);
    QCOMPARE(BalloonTip::ShownText(), tip);
    QVERIFY(!window_->菜单->isVisible());
    // Below the rows of a filled list: no row is selected any more.
    window_->Results().SetCell(row, 1, brisca::Gbk("标题"));
    // Selected first, so that the -1 below proves that the click removed the selection.
    view_->selectRow(0);
    BalloonTip::HideText();
    RightClick(view_, BelowTheRows(view_));
    QCOMPARE(window_->CurrentRow(), -1);
    QCOMPARE(BalloonTip::ShownText(), tip);
    QVERIFY(!window_->菜单->isVisible());
  }

  void shortAddressItems() {
    AppendRow(window_->Results(), "标题", "http://pan.example/s/1");
    QTRY_COMPARE(model_->rowCount(), 1);
    view_->selectRow(0);
    QGuiApplication::clipboard()->setText(QStringLiteral("unchanged"));
    BoxLog log;
    for (const char* item : {"复制地址(短网址)", "复制标题+地址(短网址)"}) {
      MenuItem(*window_, item)->trigger();
    }
    // One notice per item: neither item may stay silent or show it twice.
    QCOMPARE(log.boxes.size(), size_t{2});
    for (const ShownBox& box : log.boxes) {
      QCOMPARE(box.text, U("抱歉！短地址已经和谐，无法使用！我尽力了！"));
      QCOMPARE(box.caption, U("温馨提醒："));
      QCOMPARE(box.icon, BoxIcon::None);
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("unchanged"));
  }

  // Accepted are http and https addresses with a host, in upper or lower case, and magnet links
  // with something after the question mark. All else is refused as a whole: a blank in front is
  // not trimmed, and an address followed by a line break is not cut down to its first line.
  void openFilter_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("http") << QStringLiteral("http://pan.example/s/1abc") << true;
    QTest::newRow("https upper case") << QStringLiteral("HTTPS://pan.example/s/1") << true;
    QTest::newRow("magnet") << QStringLiteral("magnet:?xt=urn:btih:0123456789abcdef") << true;
    QTest::newRow("chinese path") << U("http://x.example/电影") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("local file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("bare path") << QStringLiteral("/usr/bin/xterm") << false;
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("other scheme") << QStringLiteral("ftp://x.example/f") << false;
    QTest::newRow("no host") << QStringLiteral("http:///etc/passwd") << false;
    QTest::newRow("scheme only") << QStringLiteral("https://") << false;
    QTest::newRow("magnet without query") << QStringLiteral("magnet:?") << false;
    QTest::newRow("blank inside") << QStringLiteral("http://x.example/a b") << false;
    QTest::newRow("line break") << QStringLiteral("http://x.example/\r\nfile:///") << false;
    QTest::newRow("message text") << U("获取地址失败") << false;
    QTest::newRow("leading blank") << QStringLiteral(" http://x.example/") << false;
  }
  void openFilter() {
    QFETCH(QString, address);
    QFETCH(bool, opened);
    AppendRow(window_->Results(), "标题", address.toStdString());
    QTRY_COMPARE(model_->rowCount(), 1);
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(view_, 0));
    QCOMPARE(window_->CurrentRow(), 0);
    if (opened) {
      QCOMPARE(opened_->list.size(), 1);
      // Compared as QUrl because parsing normalises both sides; the scheme HTTPS, for instance,
      // becomes https.
      QCOMPARE(QUrl(opened_->list.first()), QUrl(address));
      QVERIFY(BalloonTip::ShownText().isEmpty());
    } else {
      QVERIFY(opened_->list.isEmpty());
      QCOMPARE(BalloonTip::ShownText(), U(texts::kNoOpenableAddressTip));
    }
  }

  void doubleClickBelowTheRowsOpensNothing() {
    AppendRow(window_->Results(), "标题", "http://pan.example/s/1");
    QTRY_COMPARE(model_->rowCount(), 1);
    // Row 0 holds an address that could be opened, so opening the previously selected row instead
    // of the one under the pointer would be noticed.
    view_->selectRow(0);
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, Qt::NoModifier, BelowTheRows(view_));
    QCOMPARE(window_->CurrentRow(), -1);
    QVERIFY(opened_->list.isEmpty());
    QCOMPARE(BalloonTip::ShownText(), U(texts::kNoOpenableAddressTip));
  }

  void exportItemOpensOneExportWindow() {
    AppendRow(window_->Results(), "标题", "http://pan.example/s/1");
    QTRY_COMPARE(model_->rowCount(), 1);
    view_->selectRow(0);
    MenuItem(*window_, "导出TXT(整理)")->trigger();
    QWidget* exportWindow = CurrentExportWindow();
    QVERIFY(exportWindow);
    QVERIFY(exportWindow->isVisible());
    QVERIFY(exportWindow->parentWidget() == nullptr);  // no owner: the main window stays usable
    MenuItem(*window_, "导出TXT(整理)")->trigger();
    QCOMPARE(CurrentExportWindow(), exportWindow);  // brought to the front, not a second one
    QVERIFY(window_->isEnabled());
  }

 private:
  std::unique_ptr<MainWindow> window_;
  // Both pointers belong to the window and are valid only until cleanup() destroys it.
  QTableView* view_ = nullptr;
  QAbstractItemModel* model_ = nullptr;
  std::unique_ptr<OpenedAddresses> opened_;
};

QTEST_MAIN(ResultListTest)
#include "test_result_list.moc"
