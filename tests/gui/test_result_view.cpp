// The result table's view: the columns after the address (sources of a folded row, drive,
// link state, code, size, date), dead rows greyed and hidden, the filter box and its counter,
// sorting by a header click and back, several rows selected and copied, and the export of the
// rows as shown. Driven through the window's controls with Qt's events.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "gui/balloon_tip.h"
#include "gui/export_window.h"
#include "gui/main_window.h"
#include "gui/result_columns.h"
#include "gui/window_texts.h"
#include "gui_test_support.h"

using namespace brisca::gui;
using namespace brisca::gui::testing;
using brisca::Gbk;
using brisca::RowLinkMark;
using brisca::RunRow;

namespace {
// Drives a real main window through rows appended to its result list, then checks what the table,
// its header, the filter counter, the clipboard and an exported file show. The free helpers build
// rows, read cells and imitate clicks and typing, so the tests work on what a user would see.
// Changes to the list reach the table's model only after events are processed, so the first check
// after one is a QTRY_ macro that waits; clicks and typing are mostly checked at once. Each test
// starts from a new window made in init, and cleanup undoes the state shared between tests.
struct Fields {
  const char* size = nullptr;
  const char* date = nullptr;
  const char* code = nullptr;
};

// The title is passed through Gbk while the address is stored as given. A null field leaves the
// row's own default in place, so {"700 MB"} sets the size alone and {nullptr, nullptr, "c2"} sets
// the code alone.
RunRow MakeRow(const std::string& title, const std::string& address, const char* source,
               Fields fields = {}) {
  RunRow row;
  row.title = Gbk(title);
  row.address = address;
  row.sourceId = source;
  if (fields.size) row.fields.size = fields.size;
  if (fields.date) row.fields.date = fields.date;
  if (fields.code) row.fields.code = fields.code;
  return row;
}

QString Cell(QAbstractItemModel* model, int row, int column) {
  return model->data(model->index(row, column)).toString();
}

// Reads through the view's model, so the cells come in displayed order and rows hidden by a filter
// are absent.
QStringList Column(QAbstractItemModel* model, int column) {
  QStringList cells;
  for (int row = 0; row < model->rowCount(); ++row) cells << Cell(model, row, column);
  return cells;
}

// The caption must match exactly, brackets and plus signs included: the result is null when no
// item has it, and the tests call trigger() on it directly.
QAction* MenuItem(MainWindow& window, const char* text) {
  for (QAction* action : window.菜单->actions()) {
    if (action->text() == U(text)) return action;
  }
  return nullptr;
}

// A QVERIFY that fails here returns from this helper only; the test is marked failed, but its next
// lines still run.
void ClickHeader(QTableView* view, int column) {
  QHeaderView* header = view->horizontalHeader();
  QVERIFY(!header->isSectionHidden(column));
  // The header scrolls with the table, so a column outside the viewport has to be brought in
  // before its position is read, or the click would land elsewhere. The index needs a row to be
  // valid, so the model must not be empty.
  view->scrollTo(view->model()->index(0, column));
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Typing as a user does: ASCII keys one by one, Chinese as the input method commits it.
void Type(QWidget* box, const QString& text) {
  // Characters go in singly, so the box's text also passes through every unfinished state of the
  // filter, such as an opening quote without its partner.
  box->setFocus();
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(box, c.toLatin1());
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QCoreApplication::sendEvent(box, &commit);
    }
  }
}

// The row is a position in the view as currently sorted and filtered, not an index in the result
// list. Ctrl adds a row to the selection and Shift extends it to a range.
void ClickRow(QTableView* view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPoint at = view->visualRect(view->model()->index(row, kTitleColumn)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, at);
}
}  // namespace

// Two row numberings meet in these tests. The calls on Results() take the list's index, which
// sorting and filtering leave alone, while model_, ClickRow and CurrentRow() use the displayed
// position. The number column links them: it shows the list index plus one.
class ResultViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = OpenFreshMainWindow();
    QVERIFY(window_);
    view_ = window_->超级列表框1;
    model_ = view_->model();
    // The tip's text is read through a static call, so one left by an earlier test could otherwise
    // satisfy this test's check.
    BalloonTip::HideText();
  }
  void cleanup() {
    if (QWidget* exportWindow = CurrentExportWindow()) exportWindow->close();
    // exportWritesTheRowsAsShown installs a chooser that refers to a local folder of that test. Qt
    // Test runs cleanup even after a failed check, so the dangling reference never outlives its
    // test.
    SetExportFolderChooser({});
    // view_ and model_ come from this window and must not be used again until init has set them
    // anew.
    window_.reset();
  }

  void oneSourceLooksAsItAlwaysDid() {
    // One source, no marks, no fields: the three columns at their widths, nothing else.
    QHeaderView* header = view_->horizontalHeader();
    window_->Results().AppendRow(MakeRow("电影", "https://pan.quark.cn/s/1?pwd=ab12", "web"));
    QTRY_COMPARE(model_->rowCount(), 1);
    QCOMPARE(header->sectionSize(kNumberColumn), 50);
    QCOMPARE(header->sectionSize(kTitleColumn), 350);
    QCOMPARE(header->sectionSize(kAddressColumn), 225);
    // Relies on the column constants after the address being consecutive up to kColumnCount.
    for (int column = kSourcesColumn; column < kColumnCount; ++column) {
      QVERIFY2(header->isSectionHidden(column), ColumnCaption(column));
    }
    QCOMPARE(view_->accessibleName(), U("资源列表"));
    QCOMPARE(window_->编辑框筛选->accessibleName(), U("筛选"));
    QCOMPARE(window_->标签筛选计数->text(), U("显示 1 / 共 1"));
    // The cells are there for the hidden columns all the same.
    QCOMPARE(Cell(model_, 0, kSourcesColumn), U("搜索引擎1"));
    // The row has no code field; ab12 is taken from the address's pwd parameter.
    QCOMPARE(Cell(model_, 0, kCodeColumn), QStringLiteral("ab12"));
  }

  void foldedRowShowsItsSourcesAndMarks() {
    brisca::ResultList& list = window_->Results();
    list.AppendRow(
        MakeRow("合集", "https://pan.quark.cn/s/a", "web", {"1.5 GB", "2024-01-02", "x9"}));
    list.AppendRow(MakeRow("种子", "magnet:?xt=urn:btih:ABC&dn=x", "bt1"));
    // Adds a second source to the existing row 0, so the row count stays at two and the source
    // cell lists both names.
    list.AddSource(0, "share");
    QTRY_COMPARE(model_->rowCount(), 2);
    QHeaderView* header = view_->horizontalHeader();
    // Rows from several sources, and fields: those columns appear by themselves.
    for (int column : {kSourcesColumn, kDriveColumn, kSizeColumn, kDateColumn, kCodeColumn}) {
      QVERIFY2(!header->isSectionHidden(column), ColumnCaption(column));
    }
    QVERIFY(header->isSectionHidden(kStateColumn));  // no link was checked
    QCOMPARE(Cell(model_, 0, kSourcesColumn), U("搜索引擎1、搜索引擎2"));
    QCOMPARE(Cell(model_, 1, kSourcesColumn), U("BT种子1"));
    QCOMPARE(Cell(model_, 1, kDriveColumn), U("磁力链接"));
    QCOMPARE(Cell(model_, 0, kSizeColumn), QStringLiteral("1.5 GB"));
    QCOMPARE(Cell(model_, 0, kDateColumn), QStringLiteral("2024-01-02"));
    QCOMPARE(Cell(model_, 0, kCodeColumn), QStringLiteral("x9"));
    QCOMPARE(Cell(model_, 1, kCodeColumn), QString());

    // Marks written afterwards, as the link checks write them.
    list.SetLinkMark(0, RowLinkMark::Checking);
    list.SetLinkMark(1, RowLinkMark::Alive);
    QTRY_COMPARE(Cell(model_, 0, kStateColumn), U("检测中"));
    QVERIFY(!header->isSectionHidden(kStateColumn));
    // Both marks were written before the wait on row 0, so row 1's is expected to have arrived
    // along with it.
    QCOMPARE(Cell(model_, 1, kStateColumn), U("有效"));
    list.SetLinkMark(0, RowLinkMark::Dead);
    QTRY_COMPARE(Cell(model_, 0, kStateColumn), U("失效"));
    QCOMPARE(model_->data(model_->index(0, kTitleColumn), Qt::ForegroundRole).value<QColor>(),
             QColor(Qt::gray));
    // A live row gives no foreground at all, which leaves the view its ordinary text colour; grey
    // is set for the dead row alone.
    QVERIFY(!model_->data(model_->index(1, kTitleColumn), Qt::ForegroundRole).isValid());
    list.SetLinkMark(1, RowLinkMark::Unknown);
    QTRY_COMPARE(Cell(model_, 1, kStateColumn), U("未知"));

    // 隐藏失效 hides the dead row, and a row that dies meanwhile leaves too.
    ClickIndicator(window_->选择框隐藏失效);
    QVERIFY(window_->选择框隐藏失效->isChecked());
    QCOMPARE(Column(model_, kTitleColumn), QStringList{U("种子")});
    QCOMPARE(window_->标签筛选计数->text(), U("显示 1 / 共 2"));
    list.AppendRow(MakeRow("第三", "http://x.example/3", "web"));
    QTRY_COMPARE(model_->rowCount(), 2);
    // Index 2 is the list's. With the first row hidden, the same row stands at position 1 in the
    // view. Rows 0 and 2 are now dead, so one of three remains, which is what the counter reads.
    list.SetLinkMark(2, RowLinkMark::Dead);
    QTRY_COMPARE(model_->rowCount(), 1);
    QCOMPARE(window_->标签筛选计数->text(), U("显示 1 / 共 3"));
    ClickIndicator(window_->选择框隐藏失效);
    QCOMPARE(Column(model_, kTitleColumn), (QStringList{U("合集"), U("种子"), U("第三")}));
  }

  void columnsAfterTheAddressAreSeenWithoutScrolling() {
    // Rows of two sources, one of them checked: the sources, drive and state columns appear,
    // and the title and address columns make room for them.
    brisca::ResultList& list = window_->Results();
    list.AppendRow(MakeRow("合集", "https://pan.quark.cn/s/a", "web"));
    list.AppendRow(MakeRow("种子", "magnet:?xt=urn:btih:ABC&dn=x", "bt1"));
    list.SetLinkMark(0, RowLinkMark::Alive);
    QHeaderView* header = view_->horizontalHeader();
    QTRY_VERIFY(!header->isSectionHidden(kStateColumn));
    QVERIFY(!header->isSectionHidden(kSourcesColumn) && !header->isSectionHidden(kDriveColumn));
    // header->length() sums the visible sections, so fitting means that no horizontal scrolling is
    // needed to reach the last column.
    const auto fits = [&] { return header->length() <= view_->viewport()->width(); };
    QVERIFY2(fits(), qPrintable(QString::number(header->length())));
    QVERIFY(header->sectionSize(kTitleColumn) >= 150);
    QVERIFY(header->sectionSize(kTitleColumn) > header->sectionSize(kAddressColumn));
    // Enlarged, the two share the extra width again, and everything still fits.
    const int title = header->sectionSize(kTitleColumn);
    window_->resize(window_->width() + 300, window_->height());
    QTRY_VERIFY(header->sectionSize(kTitleColumn) > title);
    QVERIFY(fits());
    // A column hidden from the menu gives its width back.
    const int address = header->sectionSize(kAddressColumn);
    header->setSectionHidden(kSourcesColumn, true);
    window_->resize(window_->width() + 1, window_->height());
    QTRY_VERIFY(header->sectionSize(kAddressColumn) > address);
  }

  void headerMenuShowsAndHidesColumns() {
    QHeaderView* header = view_->horizontalHeader();
    window_->Results().AppendRow(MakeRow("电影", "http://pan.example/s/1", "web"));
    QTRY_COMPARE(model_->rowCount(), 1);
    // Opens the header's context menu, triggers the item with this caption and closes the menu
    // again. The caption must be in the menu, or the final check on found fails.
    const auto toggle = [&](const char* caption) {
      bool found = false;
      // Queued before the event is sent, because the menu runs its own event loop and sendEvent
      // returns only after it closes. The timer fires inside that loop, which is also why
      // capturing the local found by reference works.
      QTimer::singleShot(0, [&] {
        auto* menu = QApplication::activePopupWidget();
        QVERIFY(menu);
        for (QAction* action : static_cast<QMenu*>(menu)->actions()) {
          if (action->text() == U(caption)) {
            found = true;
            QVERIFY(action->isEnabled());
            action->trigger();
          }
        }
        menu->close();
      });
      const QPoint at(10, header->height() / 2);
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->mapToGlobal(at));
      QCoreApplication::sendEvent(header->viewport(), &event);
      QVERIFY(found);
    };
    toggle("网盘");
    QVERIFY(!header->isSectionHidden(kDriveColumn));
    QCOMPARE(header->sectionSize(kDriveColumn), ColumnStartWidth(kDriveColumn));
    toggle("序号");
    QVERIFY(header->isSectionHidden(kNumberColumn));
    toggle("序号");
    QVERIFY(!header->isSectionHidden(kNumberColumn));
    // A column the user hid stays hidden when it would appear by itself.
    toggle("来源");
    toggle("来源");
    QVERIFY(header->isSectionHidden(kSourcesColumn));
    window_->Results().AppendRow(MakeRow("种子", "magnet:?xt=1", "bt1"));
    QTRY_COMPARE(model_->rowCount(), 2);
    QVERIFY(header->isSectionHidden(kSourcesColumn));
  }

  // Words separated by spaces must all occur, in any order, in the title or the address; a leading
  // minus excludes. The second title has both 流浪 and 地球 but apart, so it passes the two words and
  // fails the quoted phrase. The later row lies on pan.example, so "quark" leaves it out.
  void filterWordsExclusionsAndPhrases_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("fifthShown");  // "流浪地球 MP4 国语", arriving later
    const QStringList all{U("流浪地球 1080p"), U("流浪 的 地球"), U("三体 全集"),
                          U("地球脉动 MP4")};
    QTest::newRow("none") << QString() << all << true;
    QTest::newRow("one word, case ignored")
        << QStringLiteral("mp4") << QStringList{U("地球脉动 MP4")} << true;
    QTest::newRow("all words") << U("地球 流浪") << QStringList{all[0], all[1]} << true;
    QTest::newRow("in the address") << QStringLiteral("quark") << QStringList{all[2]} << false;
    QTest::newRow("exclusion") << U("地球 -脉动") << QStringList{all[0], all[1]} << true;
    QTest::newRow("phrase") << U("\"流浪地球\"") << QStringList{all[0]} << true;
    QTest::newRow("nothing") << U("银河") << QStringList{} << false;
  }
  void filterWordsExclusionsAndPhrases() {
    QFETCH(QString, typed);
    QFETCH(QStringList, titles);
    QFETCH(bool, fifthShown);
    brisca::ResultList& list = window_->Results();
    list.AppendRow(MakeRow("流浪地球 1080p", "http://pan.example/s/1", "web"));
    list.AppendRow(MakeRow("流浪 的 地球", "http://pan.example/s/2", "web"));
    list.AppendRow(MakeRow("三体 全集", "https://pan.quark.cn/s/3", "web"));
    list.AppendRow(MakeRow("地球脉动 MP4", "http://pan.example/s/4", "web"));
    QTRY_COMPARE(model_->rowCount(), 4);
    Type(window_->编辑框筛选, typed);
    QCOMPARE(Column(model_, kTitleColumn), titles);
    QCOMPARE(window_->标签筛选计数->text(), U("显示 %1 / 共 4").arg(titles.size()));
    // Rows still arriving are filtered as they come.
    list.AppendRow(MakeRow("流浪地球 MP4 国语", "http://pan.example/s/5", "web"));
    // Waits on the total, not on the number of shown rows: when the new row is filtered out, as
    // with 银河, the shown count stays the same and would not tell whether the row has arrived.
    QTRY_COMPARE(window_->标签筛选计数->text().endsWith(U("共 5")), true);
    QCOMPARE(Column(model_, kTitleColumn).contains(U("流浪地球 MP4 国语")), fifthShown);
    // Emptied, the box shows every row again in the list's order.
    window_->编辑框筛选->clear();
    QCOMPARE(model_->rowCount(), 5);
    // The number is the row's place in the list, so the fifth row reads 5 whether or not a filter
    // hid it before.
    QCOMPARE(Cell(model_, 4, kNumberColumn), QStringLiteral("5"));
  }

  // Rows are identified by their number column, so "2 4 1 3 5" means that the list's second row is
  // displayed first. A first click on a column sorts ascending and a second one descending.
  void sortByHeaderAndBack() {
    brisca::ResultList& list = window_->Results();
    list.AppendRow(MakeRow("b", "http://x/1", "web", {"700 MB"}));
    list.AppendRow(MakeRow("a", "http://x/2", "web", {"1.5 GB"}));
    list.AppendRow(MakeRow("c", "http://x/3", "web", {"123 KB"}));
    list.AppendRow(MakeRow("a", "http://x/4", "web", {"2.3G"}));
    list.AppendRow(MakeRow("d", "http://x/5", "web", {"4096"}));
    QTRY_COMPARE(model_->rowCount(), 5);
    const auto numbers = [&] { return Column(model_, kNumberColumn).join(QLatin1Char(' ')); };
    ClickRow(view_, 2);  // "c", selected: the selection follows its row
    ClickHeader(view_, kTitleColumn);
    QCOMPARE(numbers(), QStringLiteral("2 4 1 3 5"));  // equal titles keep the list's order
    QCOMPARE(Cell(model_, window_->CurrentRow(), kNumberColumn), QStringLiteral("3"));
    ClickHeader(view_, kTitleColumn);
    // The two rows titled "a" stay as 2 then 4 in descending order too; simply reversing the
    // ascending order would have ended in 4 2.
    QCOMPARE(numbers(), QStringLiteral("5 3 1 2 4"));
    // By size's value, not its text.
    ClickHeader(view_, kSizeColumn);
    // As bytes the order is 4096, 123 KB, 700 MB, 1.5 GB, 2.3G. Compared as text, "1.5 GB" would
    // come first and "700 MB" last, giving 2 3 4 5 1.
    QCOMPARE(numbers(), QStringLiteral("5 3 1 2 4"));
    ClickHeader(view_, kSizeColumn);
    QCOMPARE(numbers(), QStringLiteral("4 2 1 3 5"));
    // A row arriving meanwhile goes to its place.
    list.AppendRow(MakeRow("e", "http://x/6", "web", {"1 TB"}));
    QTRY_COMPARE(model_->rowCount(), 6);
    // The sort is still descending by size, so 1 TB goes to the top and the selected row 3 moves
    // down one place; the current row has to move with it.
    QCOMPARE(numbers(), QStringLiteral("6 4 2 1 3 5"));
    QCOMPARE(Cell(model_, window_->CurrentRow(), kNumberColumn), QStringLiteral("3"));
    // 序号 gives back the sites' order.
    ClickHeader(view_, kNumberColumn);
    QCOMPARE(numbers(), QStringLiteral("1 2 3 4 5 6"));
    QCOMPARE(Cell(model_, window_->CurrentRow(), kNumberColumn), QStringLiteral("3"));
  }

  // Units count in steps of 1024 whether written G, GB or MiB, and in either case: 1.5 GB is 1.5 ×
  // 1073741824 = 1610612736. A fraction of a byte is dropped, as 2.3G comes to 2469606195.2.
  // Commas group digits, a bare number is bytes, and -1 stands for text that gives no size.
  void sizesAreReadAsTheSitesWriteThem_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("gigabytes") << QStringLiteral("1.5 GB") << qint64(1610612736);
    QTest::newRow("megabytes") << QStringLiteral("700 MB") << qint64(734003200);
    QTest::newRow("kilobytes") << QStringLiteral("123 KB") << qint64(125952);
    QTest::newRow("short unit") << QStringLiteral("2.3G") << qint64(2469606195);
    QTest::newRow("binary unit") << QStringLiteral("1 MiB") << qint64(1048576);
    QTest::newRow("bytes") << QStringLiteral("1,024") << qint64(1024);
    QTest::newRow("bytes named") << QStringLiteral("512 B") << qint64(512);
    QTest::newRow("lower case") << QStringLiteral("3 gb") << qint64(3221225472);
    QTest::newRow("no number") << QStringLiteral("GB") << qint64(-1);
    QTest::newRow("unknown unit") << QStringLiteral("3 parsecs") << qint64(-1);
    QTest::newRow("empty") << QString() << qint64(-1);
  }
  void sizesAreReadAsTheSitesWriteThem() {
    QFETCH(QString, text);
    QFETCH(qint64, bytes);
    QCOMPARE(SizeInBytes(text.toStdString()), bytes);
  }

  // The expected texts hold 三 before 一, the displayed order, although 一 was clicked first. Lines
  // are joined by CRLF with none at the end. The code k3 comes from the address's pwd parameter;
  // the magnet link has no code, so its line is the address alone.
  void copyItemsActOnEverySelectedRow_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("clipboard");
    const QString crlf = QStringLiteral("\r\n");
    QTest::newRow("title") << U("复制标题") << U("三") + crlf + U("一");
    QTest::newRow("address") << U("复制地址")
                             << QStringLiteral("https://pan.quark.cn/s/3?pwd=k3") + crlf +
                                    QStringLiteral("magnet:?xt=urn:btih:1&dn=a");
    QTest::newRow("title and address")
        << U("复制标题+地址")
        << U("三") + crlf + QStringLiteral("https://pan.quark.cn/s/3?pwd=k3") + crlf + U("一") +
               crlf + QStringLiteral("magnet:?xt=urn:btih:1&dn=a");
    QTest::newRow("address and code")
        << U("复制地址+提取码")
        << QStringLiteral("https://pan.quark.cn/s/3?pwd=k3") + U(" 提取码: k3") + crlf +
               QStringLiteral("magnet:?xt=urn:btih:1&dn=a");
  }
  void copyItemsActOnEverySelectedRow() {
    QFETCH(QString, item);
    QFETCH(QString, clipboard);
    brisca::ResultList& list = window_->Results();
    list.AppendRow(MakeRow("一", "magnet:?xt=urn:btih:1&dn=a", "bt1"));
    list.AppendRow(MakeRow("二", "http://pan.example/s/2", "web", {nullptr, nullptr, "c2"}));
    list.AppendRow(MakeRow("三", "https://pan.quark.cn/s/3?pwd=k3", "web"));
    QTRY_COMPARE(model_->rowCount(), 3);
    // The GBK codes are B6FE for 二, C8FD for 三 and D2BB for 一. Sorting by Unicode value would give
    // 一, 三, 二 instead.
    ClickHeader(view_, kTitleColumn);  // in the order of the characters' GBK codes
    QCOMPARE(Column(model_, kTitleColumn), (QStringList{U("二"), U("三"), U("一")}));
    // The last row, then Ctrl adds the one above it: the copy follows the view's order.
    ClickRow(view_, 2);
    ClickRow(view_, 1, Qt::ControlModifier);
    // popup() returns at once, unlike exec(), so the item can be triggered from here while the
    // menu is open.
    window_->菜单->popup(QPoint(0, 0));
    MenuItem(*window_, item.toUtf8().constData())->trigger();
    window_->菜单->hide();
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(BalloonTip::ShownText(), U("复制 2 行成功！"));
    // Shift selects the range; Ctrl+C copies titles and addresses of all three.
    ClickRow(view_, 0);
    ClickRow(view_, 2, Qt::ShiftModifier);
    QTest::keyClick(view_, Qt::Key_C, Qt::ControlModifier);
    // Three rows of title and address make six lines, hence five separators and no trailing one.
    QCOMPARE(QGuiApplication::clipboard()->text().count(QStringLiteral("\r\n")), 5);
    QCOMPARE(BalloonTip::ShownText(), U("复制 3 行成功！"));
  }

  void oneRowCopiesAsBefore() {
    // One row: the text and the tip as they always were; with no code the address alone.
    window_->Results().AppendRow(MakeRow("二", "http://pan.example/s/2", "web"));
    // This code is in the row's own field, not in its address, and the copy must find it there as
    // well.
    window_->Results().AppendRow(
        MakeRow("一", "http://pan.example/s/1", "web", {nullptr, nullptr, "c1"}));
    QTRY_COMPARE(model_->rowCount(), 2);
    ClickRow(view_, 0);
    MenuItem(*window_, "复制地址+提取码")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("http://pan.example/s/2"));
    QCOMPARE(BalloonTip::ShownText(), U("复制 http://pan.example/s/2 成功！"));
    ClickRow(view_, 1);
    MenuItem(*window_, "复制地址+提取码")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), U("http://pan.example/s/1 提取码: c1"));
    QTest::keyClick(view_, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), U("一\r\nhttp://pan.example/s/1"));
    // The tip quotes the copied text with a plain line feed where the clipboard has CRLF. With
    // several rows it gives their number instead.
    QCOMPARE(BalloonTip::ShownText(), U("复制 一\nhttp://pan.example/s/1 成功！"));
  }

  void exportWritesTheRowsAsShown() {
    brisca::ResultList& list = window_->Results();
    list.AppendRow(MakeRow("电影 B", "http://x/1", "web"));
    list.AppendRow(MakeRow("音乐", "http://x/2", "web"));
    list.AppendRow(MakeRow("电影 A", "http://x/3", "web"));
    QTRY_COMPARE(model_->rowCount(), 3);
    // Filter and sort together leave list row 3 (电影 A) above list row 1 (电影 B), an order that
    // differs from the list's and shows that the export follows the view.
    Type(window_->编辑框筛选, U("电影"));
    ClickHeader(view_, kTitleColumn);
    QTemporaryDir folder;
    // The chooser stands in for the folder dialog, which would otherwise wait for a user. It holds
    // a reference to folder, so folder must live until the export is done.
    SetExportFolderChooser([&](QWidget*, const QString&) { return folder.path(); });
    // One row is selected, yet the file is expected to hold both shown rows: the export goes by
    // what is displayed, not by the selection.
    ClickRow(view_, 0);
    MenuItem(*window_, "导出TXT(整理)")->trigger();
    QWidget* exportWindow = CurrentExportWindow();
    QVERIFY(exportWindow);
    auto* oneFile = exportWindow->findChild<QAbstractButton*>(U("图形按钮1"));
    QVERIFY(oneFile);
    // Has to exist before the click, so that the closing message is caught by it.
    BoxLog boxes;  // the export's closing message
    oneFile->click();
    // The click only starts the export; the file is complete, and may be read, once no export is
    // running.
    QTRY_COMPARE(RunningExports(), 0);
    // The 2 in the file name is the number of rows written.
    QFile file(QDir(folder.path()).filePath(U("导出结果共为2个！.txt")));
    // Opened without QIODevice::Text, so CRLF is not translated and the comparison is byte for
    // byte, in GBK. On failure the folder's entries are printed, which shows a file written under
    // another name.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(QDir(folder.path()).entryList().join(',')));
    const std::string dashes(57, '-');
    const std::string expected = Gbk("标题:电影 A\r\n地址：http://x/3\r\n") + dashes + "\r\n" +
                                 Gbk("标题:电影 B\r\n地址：http://x/1\r\n") + dashes + "\r\n";
    QCOMPARE(file.readAll().toStdString(), expected);
  }

 private:
  // Owns the window; the two pointers below only borrow from it.
  std::unique_ptr<MainWindow> window_;
  QTableView* view_ = nullptr;
  QAbstractItemModel* model_ = nullptr;
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ResultViewTest)
#include "test_result_view.moc"
