// The export window: its layout, the start and stop sequences, and runs that outlive it.
#include <QAbstractButton>
#include <QEnterEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <future>
#include <memory>

#include "export/export_test_folder.h"
#include "gui/export_pictures.h"
#include "gui/export_window.h"
#include "gui/message_box.h"
#include "gui/window_state.h"
#include "search/result_list.h"
#include "support/private_config_home.h"
#include "text/gbk.h"

using namespace brisca;
using namespace brisca::gui;
using brisca::testing::EntryNames;
using brisca::testing::ReadBytes;
using brisca::testing::TestFolder;
using brisca::testing::Utf8Path;
using brisca::testing::WriteBytes;

namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Holds the export thread after a given row until the test lets it go, so that the test can
// act while the export is known to be in the middle of its rows.
class RowGate {
 public:
  // The observer keeps its own share of the gate, so the export thread can still be inside
  // Passed() after the test's pointer has gone. Install the gate before the click that starts the
  // export, or the row may go by unobserved.
  static std::shared_ptr<RowGate> At(int row) {
    auto gate = std::shared_ptr<RowGate>(new RowGate(row));
    SetExportRowObserver([gate](int handled) { gate->Passed(handled); });
    return gate;
  }
  ~RowGate() = default;
  // Blocks the calling thread without a time-out and without handling events. The export must
  // therefore have at least row_ rows, and whatever it posts to the GUI thread meanwhile is seen
  // only once the test runs the event loop again.
  void WaitUntilReached() { reachedFuture_.wait(); }
  // A promise can be set only once, a second set_value() throws, so released_ makes repeated calls
  // harmless. It is read and written on the test's thread alone and needs no lock.
  void Release() {
    if (!released_) go_.set_value();
    released_ = true;
  }

 private:
  explicit RowGate(int row) : row_(row), reachedFuture_(reached_.get_future()) {}
  // Runs on the export thread and holds it there until Release(). Rows other than row_ pass
  // straight through. Since reached_ can be set only once, a gate serves a single export that gets
  // as far as its row.
  void Passed(int handled) {
    if (handled != row_) return;
    reached_.set_value();
    goFuture_.wait();
  }

  const int row_;
  // The order of these members matters: they are initialised as declared, and each future is taken
  // from the promise above it.
  std::promise<void> reached_;
  std::future<void> reachedFuture_;
  std::promise<void> go_;
  std::shared_future<void> goFuture_ = go_.get_future().share();
  bool released_ = false;
};

// One record of the single-file layout, in the bytes expected on disk. The colon after the title
// label is ASCII, the one after the address label full-width. Record("电影 A", "X") gives "标题:电影 A",
// "地址：X" and a line of 57 hyphens, each ended by CR LF.
std::string Record(const std::string& utf8Title, const std::string& address) {
  return Gbk("标题:" + utf8Title + "\r\n地址：" + address + "\r\n") + std::string(57, '-') + "\r\n";
}

// The records of FillRows' first `count` rows.
std::string NumberedRecords(int count) {
  // Titles and addresses must be spelt exactly as FillRows() spells them, because tests compare
  // the file with this string byte for byte.
  std::string records;
  for (int i = 1; i <= count; ++i) {
    records += Record("标题" + std::to_string(i), "http://x/" + std::to_string(i));
  }
  return records;
}

// The number in the name is the row count at the start of the export, not the number of records
// written: an export of 100 rows stopped after 30 still ends up in the file named for 100.
std::filesystem::path OneFile(const std::filesystem::path& folder, int rowCount) {
  return folder / Utf8Path("导出结果共为" + std::to_string(rowCount) + "个！.txt");
}

}  // namespace

// Qt Test runs the private slots as tests in the order of declaration, with init() before and
// cleanup() after each one. The helpers sit in the plain private section so that they are not
// taken for tests.
class ExportWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void layoutFollowsTheForm();
  void picturesPreviewEachLayoutAndLightUpUnderThePointer();
  void refusesWhileASearchRuns();
  void cancelledDialogDoesNothing();
  void exportsTheRowsAsTheyWereAtTheStart();
  void progressCountsRowsHandled();
  void emptyListWritesAnEmptyFile();
  void unwritableFolderIsReportedInAnErrorBox();
  void failedRowsAreCountedInOneBox();
  void equalTitlesAreNumberedAndSaidInAnInformationBox();
  void stopEndsTheExportAndClosesTheWindow();
  void windowClosedDuringAnExportLetsItFinish();
  void reopeningBringsTheWindowBackAndWaitsForARunningExport();

 private:
  QWidget* Open() { return OpenExportWindow(results_); }
  template <typename T>
  T* Control(QWidget* window, const char* name) {
    // QVERIFY cannot be used here, since on failure it returns without a value. A missing control
    // therefore aborts the whole program instead of handing a null pointer to the caller.
    T* control = window->findChild<T*>(U(name));
    if (control == nullptr) qFatal("no control %s", name);
    return control;
  }
  void FillRows(int count);
  void AddRow(const std::string& utf8Title, const std::string& address);
  void ChooseFolder(const std::filesystem::path& folder);
  void WaitForExportsToEnd();
  void CloseAndForget(QWidget* window);
  // The one box so far is the closing message of an export of `files` files into the folder.
  void ExpectDoneBox(int files);

  // An open window reads this list again at each click: exportsTheRowsAsTheyWereAtTheStart refills
  // it between two exports from the same window. It has to outlive the window, which cleanup()
  // closes.
  ResultList results_;
  std::vector<ShownBox> boxes_;
  int dialogsShown_ = 0;
  QString lastDialogCaption_;
  std::unique_ptr<TestFolder> folder_;
};

void ExportWindowTest::init() {
  results_.Clear();
  boxes_.clear();
  dialogsShown_ = 0;
  // A fresh folder for each test, made before ChooseFolder() below asks for its path.
  folder_ = std::make_unique<TestFolder>();
  SetMessageBoxRecorder([this](const ShownBox& box) { boxes_.push_back(box); });
  ChooseFolder(folder_->path());
}

void ExportWindowTest::cleanup() {
  // Comes first because a running export still uses the observer, the recorder and the folder that
  // the lines below take away.
  WaitForExportsToEnd();
  // There may be no window left, as after a test that pressed stop.
  if (QWidget* window = CurrentExportWindow()) CloseAndForget(window);
  SetExportRowObserver({});
  SetExportFolderChooser({});
  SetMessageBoxRecorder({});
  // These flags are globals and would leak into the next test: refusesWhileASearchRuns leaves
  // SearchRunning set, and a stop pressed with no export running leaves its request at 1.
  SearchRunning.store(false);
  ExportStopRequested.store(0);
  folder_.reset();
}

void ExportWindowTest::FillRows(int count) {
  for (int i = 1; i <= count; ++i)
    AddRow("标题" + std::to_string(i), "http://x/" + std::to_string(i));
}

// The list holds GBK bytes, so the UTF-8 literals of the tests are converted here. Column 0 takes
// the row's index plus one, column 1 the title, column 2 the address.
void ExportWindowTest::AddRow(const std::string& utf8Title, const std::string& address) {
  const int row = results_.AppendEmptyRow();
  results_.SetCell(row, 0, std::to_string(row + 1));
  results_.SetCell(row, 1, Gbk(utf8Title));
  results_.SetCell(row, 2, Gbk(address));
}

void ExportWindowTest::ChooseFolder(const std::filesystem::path& folder) {
  const QString chosen = QString::fromStdString(folder.string());
  // Replaces the chooser set before, which lets a test pick another folder after init(). The path
  // is captured by value because the chooser is called long after this function has returned.
  SetExportFolderChooser([this, chosen](QWidget*, const QString& caption) {
    ++dialogsShown_;
    lastDialogCaption_ = caption;
    return chosen;
  });
}

void ExportWindowTest::WaitForExportsToEnd() {
  // The waiting macro keeps the event loop running, so what the export sends to the GUI thread is
  // handled meanwhile. Tests look at boxes_ and the buttons right after this, and so rely on the
  // count reaching 0 no sooner than those are up to date.
  QTRY_COMPARE_WITH_TIMEOUT(RunningExports(), 0, 60000);
}

void ExportWindowTest::ExpectDoneBox(int files) {
  QCOMPARE(boxes_.size(), size_t{1});
  QCOMPARE(boxes_[0].icon, BoxIcon::Information);
  QCOMPARE(boxes_[0].caption, U("Tovik温馨提醒："));
  // The path is appended after arg() has run, so a percent sign and digit in it cannot be taken
  // for a place marker.
  const QString text = U("导出完成！共写入 %1 个文件，保存在文件夹：\r\n").arg(files) +
                       QString::fromStdString(folder_->path().string());
  QVERIFY2(boxes_[0].text.startsWith(text), qPrintable(boxes_[0].text));
  QCOMPARE(boxes_[0].action, U("打开文件夹"));
  boxes_.clear();
}

// The deletion happens in the event loop, hence the wait. The caller's pointer is dangling
// afterwards.
void ExportWindowTest::CloseAndForget(QWidget* window) {
  window->close();
  QTRY_VERIFY(CurrentExportWindow() == nullptr);  // deleted on close
}

void ExportWindowTest::layoutFollowsTheForm() {
  QWidget* window = Open();
  QCOMPARE(window->windowTitle(), U("单击图片即可导出需要的模版数据!"));
  QCOMPARE(window->size(), QSize(416, 452));
  // Equal minimum and maximum sizes mean that the user cannot resize the window.
  QCOMPARE(window->minimumSize(), window->maximumSize());
  QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  QVERIFY(window->parentWidget() == nullptr);
  QVERIFY(!window->isModal());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // One pixel of slack for rounding: a 416 pixel wide window starting at 0 ends at 415, and its
  // centre of 207.5 becomes 207.
  QVERIFY(qAbs(window->geometry().center().x() - screen.center().x()) <= 1);
  QVERIFY(qAbs(window->geometry().center().y() - screen.center().y()) <= 1);
  QVERIFY(window->font().families().contains(U("WenQuanYi Micro Hei")));
  QVERIFY(window->font().families().contains(U("Noto Sans CJK SC")));

  // The text is compared only for controls that prove to be a QLabel or a QPushButton; the others
  // carry nullptr.
  struct Expected {
    const char* name;
    QRect geometry;
    const char* text;
  };
  const Expected controls[] = {
      {"图形按钮1", {8, 8, 400, 160}, nullptr},    {"图形按钮2", {8, 176, 400, 160}, nullptr},
      {"标签1", {8, 344, 80, 16}, "导出进度:"},    {"进度条1", {72, 344, 336, 16}, nullptr},
      {"按钮1", {8, 368, 408, 48}, "停止导出TXT"}, {"编辑框1", {496, 80, 64, 80}, nullptr},
      {"标签编码", {8, 426, 72, 16}, "文件编码:"}, {"单选框GBK", {80, 424, 104, 20}, nullptr},
      {"单选框UTF8", {192, 424, 80, 20}, nullptr},
  };
  for (const Expected& expected : controls) {
    QWidget* control = Control<QWidget>(window, expected.name);
    QCOMPARE(control->geometry(), expected.geometry);
    QVERIFY2(control->isEnabled(), expected.name);
    if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), U(expected.text));
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      QCOMPARE(button->text(), U(expected.text));
    }
  }
  auto* bar = Control<QProgressBar>(window, "进度条1");
  QCOMPARE(bar->minimum(), 0);
  QCOMPARE(bar->maximum(), 100);
  QCOMPARE(bar->value(), 0);
  // GBK unless UTF-8 is chosen.
  QVERIFY(Control<QAbstractButton>(window, "单选框GBK")->isChecked());
  QVERIFY(!Control<QAbstractButton>(window, "单选框UTF8")->isChecked());
  auto* editor = Control<QPlainTextEdit>(window, "编辑框1");
  QVERIFY(editor->toPlainText().isEmpty());
  // The editor starts at x = 496, to the right of the 416 pixel wide window.
  QVERIFY(!window->rect().intersects(editor->geometry()));  // never seen
}

void ExportWindowTest::picturesPreviewEachLayoutAndLightUpUnderThePointer() {
  const QImage one = TemplatePicture(ExportTemplate::OneFile, false).toImage();
  const QImage oneLit = TemplatePicture(ExportTemplate::OneFile, true).toImage();
  const QImage perRow = TemplatePicture(ExportTemplate::FilePerRow, false).toImage();
  for (const QImage& picture : {one, oneLit, perRow}) QCOMPARE(picture.size(), QSize(400, 160));
  QVERIFY(one != oneLit);
  QVERIFY(one != perRow);

  QWidget* window = Open();
  auto* button = Control<TemplatePictureButton>(window, "图形按钮1");
  const QImage idle = button->grab().toImage();
  QVERIFY(!button->ShowsHighlightedPicture());
  const QPointF inside(20, 20);
  // The event is sent straight to the button, so the test does not depend on where the real
  // pointer is.
  QEnterEvent enter(inside, inside, button->mapToGlobal(inside));
  QCoreApplication::sendEvent(button, &enter);
  QVERIFY(button->ShowsHighlightedPicture());
  QVERIFY(button->grab().toImage() != idle);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(button, &leave);
  QVERIFY(!button->ShowsHighlightedPicture());
  QCOMPARE(button->grab().toImage(), idle);
}

void ExportWindowTest::refusesWhileASearchRuns() {
  // With rows in the list, the refusal can only come from the running search, not from having
  // nothing to export.
  FillRows(3);
  SearchRunning.store(true);
  QWidget* window = Open();
  for (const char* name : {"图形按钮1", "图形按钮2"}) {
    boxes_.clear();
    Control<QAbstractButton>(window, name)->click();
    QCOMPARE(boxes_.size(), size_t{1});
    QCOMPARE(boxes_[0].text, U("正在搜索中...不能使用导出TXT功能！"));
    QCOMPARE(boxes_[0].caption, U("Tovik温馨提醒："));
    QCOMPARE(boxes_[0].icon, BoxIcon::Error);
  }
  // The refusal comes before the folder dialog, not after a folder has been chosen.
  QCOMPARE(dialogsShown_, 0);
  QCOMPARE(RunningExports(), 0);
  QVERIFY(Control<QAbstractButton>(window, "图形按钮1")->isEnabled());
  QVERIFY(EntryNames(folder_->path()).empty());
}

void ExportWindowTest::cancelledDialogDoesNothing() {
  FillRows(3);
  SetExportFolderChooser([this](QWidget*, const QString& caption) {
    ++dialogsShown_;
    lastDialogCaption_ = caption;
    // An empty path is what the window gets when the user cancels the dialog.
    return QString();
  });
  QWidget* window = Open();
  Control<QAbstractButton>(window, "图形按钮2")->click();
  QCOMPARE(dialogsShown_, 1);
  QCOMPARE(lastDialogCaption_, U("我的电脑"));
  QCOMPARE(RunningExports(), 0);
  QVERIFY(boxes_.empty());
  QVERIFY(Control<QAbstractButton>(window, "图形按钮1")->isEnabled());
  QVERIFY(Control<QAbstractButton>(window, "图形按钮2")->isEnabled());
  QCOMPARE(Control<QProgressBar>(window, "进度条1")->maximum(), 100);
}

void ExportWindowTest::exportsTheRowsAsTheyWereAtTheStart() {
  AddRow("电影 A", "http://pan.baidu.com/s/1 a");
  AddRow("资料:B", "magnet:?xt=urn:btih:2");
  QWidget* window = Open();
  Control<QAbstractButton>(window, "图形按钮2")->click();
  // The picture buttons wait for the end; the stop button is ready.
  QVERIFY(!Control<QAbstractButton>(window, "图形按钮1")->isEnabled());
  QVERIFY(!Control<QAbstractButton>(window, "图形按钮2")->isEnabled());
  QVERIFY(Control<QPushButton>(window, "按钮1")->isEnabled());
  results_.Clear();  // a search starting now clears the list; the export keeps its rows
  WaitForExportsToEnd();
  QVERIFY(Control<QAbstractButton>(window, "图形按钮1")->isEnabled());
  QVERIFY(Control<QAbstractButton>(window, "图形按钮2")->isEnabled());
  // The ASCII colon of the title "资料:B" becomes a full-width one in the file name.
  QCOMPARE(EntryNames(folder_->path()), (std::vector<std::string>{"电影 A.txt", "资料：B.txt"}));
  // In the layout with a file per row, the file holds the address line alone, with no title and no
  // line break at the end.
  QCOMPARE(ReadBytes(folder_->path() / Utf8Path("电影 A.txt")),
           Gbk("地址：http://pan.baidu.com/s/1 a"));
  ExpectDoneBox(2);

  // The same list through the first template, into the same folder.
  AddRow("电影 A", "X");
  Control<QAbstractButton>(window, "图形按钮1")->click();
  WaitForExportsToEnd();
  QCOMPARE(ReadBytes(OneFile(folder_->path(), 1)), Record("电影 A", "X"));
}

void ExportWindowTest::progressCountsRowsHandled() {
  FillRows(100);
  // The folder's other files do not move the bar: it counts rows.
  for (int i = 0; i < 5; ++i) WriteBytes(folder_->path() / ("old" + std::to_string(i)), "x");
  auto gate = RowGate::At(30);
  QWidget* window = Open();
  auto* bar = Control<QProgressBar>(window, "进度条1");
  Control<QAbstractButton>(window, "图形按钮2")->click();
  // No events have been handled since the click, so progress reported by the export thread cannot
  // have moved the bar yet.
  QCOMPARE(bar->maximum(), 100);
  QCOMPARE(bar->value(), 0);
  gate->WaitUntilReached();
  // The wait lets the queued progress reach the bar. The export is held after row 30, so the value
  // cannot run past it.
  QTRY_COMPARE(bar->value(), 30);
  gate->Release();
  WaitForExportsToEnd();
  QCOMPARE(bar->value(), 100);
  // The 100 exported files, all with different titles, plus the 5 that were there before.
  QCOMPARE(EntryNames(folder_->path()).size(), size_t{105});
}

void ExportWindowTest::emptyListWritesAnEmptyFile() {
  QWidget* window = Open();
  Control<QAbstractButton>(window, "图形按钮1")->click();
  auto* bar = Control<QProgressBar>(window, "进度条1");
  // Qt draws a busy indicator when minimum and maximum are both 0, which a range taken from an
  // empty list would give.
  QVERIFY(bar->maximum() > bar->minimum());  // an empty bar, not Qt's busy one
  WaitForExportsToEnd();
  QCOMPARE(EntryNames(folder_->path()), std::vector<std::string>{"导出结果共为0个！.txt"});
  QCOMPARE(ReadBytes(OneFile(folder_->path(), 0)), std::string());
  QCOMPARE(bar->value(), 0);
  ExpectDoneBox(1);  // the empty file
}

void ExportWindowTest::unwritableFolderIsReportedInAnErrorBox() {
  FillRows(3);
  WriteBytes(folder_->path() / "plain", "x");  // a folder below a file cannot exist, even for root
  const std::filesystem::path folder = folder_->path() / "plain" / "sub";
  ChooseFolder(folder);
  QWidget* window = Open();
  Control<QAbstractButton>(window, "图形按钮1")->click();
  WaitForExportsToEnd();
  QCOMPARE(boxes_.size(), size_t{1});
  QCOMPARE(boxes_[0].caption, U("Tovik温馨提醒："));
  QCOMPARE(boxes_[0].icon, BoxIcon::Error);
  QVERIFY2(boxes_[0].text.contains(U("导出结果共为3个！.txt")), qPrintable(boxes_[0].text));
  QVERIFY2(boxes_[0].text.contains(QString::fromStdString(folder.string())),
           qPrintable(boxes_[0].text));
  QVERIFY(Control<QAbstractButton>(window, "图形按钮1")->isEnabled());
}

void ExportWindowTest::failedRowsAreCountedInOneBox() {
  AddRow("a", "1");
  AddRow("b", "2");
  AddRow("c", "3");
  AddRow("b", "4");
  std::filesystem::create_directory(folder_->path() / "b.txt");  // in the way of both "b" rows
  QWidget* window = Open();
  Control<QAbstractButton>(window, "图形按钮2")->click();
  WaitForExportsToEnd();
  QCOMPARE(boxes_.size(), size_t{1});
  QCOMPARE(boxes_[0].icon, BoxIcon::Error);
  QVERIFY2(boxes_[0].text.startsWith(U("有2个文件无法写入")), qPrintable(boxes_[0].text));
  QVERIFY2(boxes_[0].text.contains(U("b.txt")), qPrintable(boxes_[0].text));
  // The row between the two failing ones is still written: a failed file does not end the export.
  QCOMPARE(ReadBytes(folder_->path() / "c.txt"), Gbk("地址：3"));
}

void ExportWindowTest::equalTitlesAreNumberedAndSaidInAnInformationBox() {
  for (const char* address : {"1", "2", "3"}) AddRow("同名", address);
  QWidget* window = Open();
  Control<QAbstractButton>(window, "图形按钮2")->click();
  WaitForExportsToEnd();
  // The first row keeps the plain name, the second gets (2) and the third (3), so address 3
  // belongs in this file.
  QCOMPARE(ReadBytes(folder_->path() / Utf8Path("同名 (3).txt")), Gbk("地址：3"));
  // The closing message, then the numbered names.
  ExpectDoneBox(3);
  QVERIFY2(
      boxes_[0].text.contains(U("\r\n\r\n有2行的标题与前面的行相同，文件名后加了编号，第一个是：")),
      qPrintable(boxes_[0].text));
  QVERIFY2(boxes_[0].text.endsWith(U("同名 (2).txt")), qPrintable(boxes_[0].text));
}

void ExportWindowTest::stopEndsTheExportAndClosesTheWindow() {
  FillRows(100);
  auto gate = RowGate::At(30);
  QWidget* window = Open();
  Control<QAbstractButton>(window, "图形按钮1")->click();
  gate->WaitUntilReached();

  auto* stop = Control<QPushButton>(window, "按钮1");
  bool stopDisabledWhileBoxShown = false;
  int flagWhileBoxShown = -1;
  // The button and the flag are sampled inside the recorder because they matter at the moment the
  // box is shown; after click() returns, the window is already on its way out.
  SetMessageBoxRecorder([&](const ShownBox& box) {
    boxes_.push_back(box);
    stopDisabledWhileBoxShown = !stop->isEnabled();
    flagWhileBoxShown = ExportStopRequested.load();
  });
  stop->click();
  QCOMPARE(boxes_.size(), size_t{1});
  QCOMPARE(boxes_[0].text, U("停止成功,已经停止导出!欢迎继续导出!"));
  QCOMPARE(boxes_[0].caption, U("Tovik温馨提醒："));
  QCOMPARE(boxes_[0].icon, BoxIcon::Information);
  QVERIFY(stopDisabledWhileBoxShown);
  QCOMPARE(flagWhileBoxShown, 1);
  QTRY_VERIFY(CurrentExportWindow() == nullptr);  // closed and gone while the export waits

  gate->Release();
  WaitForExportsToEnd();
  // The row after the gate saw the flag: the 30 records so far, the name still carrying 100.
  QCOMPARE(ReadBytes(OneFile(folder_->path(), 100)), NumberedRecords(30));
  QCOMPARE(ExportStopRequested.load(), 0);  // cleared by the export that acted on it
  // Still only the box from the stop button: a stopped export adds no closing message.
  QCOMPARE(boxes_.size(), size_t{1});
}

void ExportWindowTest::windowClosedDuringAnExportLetsItFinish() {
  constexpr int kRows = 2000;
  FillRows(kRows);
  // Holding the export at row 5 makes sure that 1995 rows are still to be written when the window
  // closes.
  auto gate = RowGate::At(5);
  QWidget* window = Open();
  Control<QAbstractButton>(window, "图形按钮2")->click();
  gate->WaitUntilReached();
  CloseAndForget(window);  // through the title bar: no stop
  gate->Release();
  WaitForExportsToEnd();
  QCOMPARE(EntryNames(folder_->path()).size(), size_t{kRows});
  for (int i = 1; i <= kRows; ++i) {
    const auto file = folder_->path() / Utf8Path("标题" + std::to_string(i) + ".txt");
    QCOMPARE(ReadBytes(file), Gbk("地址：http://x/" + std::to_string(i)));
  }
  ExpectDoneBox(kRows);  // shown without the window
}

void ExportWindowTest::reopeningBringsTheWindowBackAndWaitsForARunningExport() {
  QWidget* first = Open();
  first->showMinimized();
  QCOMPARE(Open(), first);
  QVERIFY(!(first->windowState() & Qt::WindowMinimized));
  QVERIFY(first->isVisible());

  // A stop pressed with no export running only closes the window; the next one starts clean.
  Control<QPushButton>(first, "按钮1")->click();
  QTRY_VERIFY(CurrentExportWindow() == nullptr);
  // No export was there to clear the request, so it stays at 1 until the next window opens.
  QCOMPARE(ExportStopRequested.load(), 1);
  QWidget* second = Open();
  QVERIFY(second != nullptr);
  QCOMPARE(ExportStopRequested.load(), 0);

  // Reopened while the export of a closed window still runs: its picture buttons wait for
  // that export, and a stop meant for it is left for it to see.
  FillRows(50);
  auto gate = RowGate::At(10);
  Control<QAbstractButton>(second, "图形按钮1")->click();
  gate->WaitUntilReached();
  Control<QPushButton>(second, "按钮1")->click();
  QTRY_VERIFY(CurrentExportWindow() == nullptr);
  QWidget* third = Open();
  QVERIFY(!Control<QAbstractButton>(third, "图形按钮1")->isEnabled());
  QVERIFY(!Control<QAbstractButton>(third, "图形按钮2")->isEnabled());
  // Had opening the third window cleared the request, the held export would go on to write all 50
  // records instead of stopping at 10.
  QCOMPARE(ExportStopRequested.load(), 1);
  gate->Release();
  WaitForExportsToEnd();
  // The export was started from the second window, yet its end enables the buttons of the window
  // open now.
  QVERIFY(Control<QAbstractButton>(third, "图形按钮1")->isEnabled());
  QCOMPARE(ReadBytes(OneFile(folder_->path(), 50)), NumberedRecords(10));
  QCOMPARE(ExportStopRequested.load(), 0);
}

QTEST_MAIN(ExportWindowTest)
#include "export_window_test.moc"
