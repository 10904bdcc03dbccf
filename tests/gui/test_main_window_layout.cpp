// The main window as it opens: every control at its place with its caption and state.
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <optional>

#include "gui/main_window.h"
#include "gui/status_bar.h"
#include "gui/tab_control.h"
#include "gui/window_texts.h"
#include "gui_test_support.h"

using namespace brisca::gui;
using namespace brisca::gui::testing;

namespace {
// Opens a new main window before each test, compares it with fixed expectations and destroys it
// afterwards, so a test may resize the window or switch tabs without disturbing the next. The
// kControls table drives two loops: one checks that the listed controls fit inside the window, the
// other that place, class, caption and state match exactly. Origin tells from which widget a row's
// rectangle is measured. The remaining tests look at what the table cannot hold: fonts, tabs, list
// columns, the status bar, the popup menu, the long text and the state kept outside the window.
// Controls are reached either by object name or through the window's own members.
enum class Origin { Window, TabControl };

// One expected control. The name is the object name used for the lookup and also the message
// printed when a check fails. The rectangle is x, y, width, height in pixels, relative to the
// origin.
struct ControlRow {
  const char* name;
  // Tested with inherits(), so a subclass passes too, and "QWidget" accepts a widget of whatever
  // kind.
  const char* className;
  Origin origin;
  QRect rect;
  const char* caption;  // nullptr: not checked
  bool visible;
  bool enabled;
  // Left empty for controls without a check mark, which skips the comparison. A value may be given
  // only to buttons, because the test casts the widget to QAbstractButton before reading it.
  std::optional<bool> checked;
};

// Expected twice: as the caption of the edit box in the table, and as its text once the window is
// open.
const char* const kHint = "(可搜索网盘资源,也可搜索BT种子,记得勾选右边)";

// A control missing from this table escapes both loops, so a new control needs a row here. Rows
// measured from the tab control must have the tab's own position added to get window coordinates:
// the progress bar at 8,32 inside a tab control at 8,104 appears at 16,136 of the window.
const std::vector<ControlRow> kControls = {
    {"标签1", "QLabel", Origin::Window, {8, 16, 64, 16}, "搜索内容：", true, true, {}},
    {"编辑框1", "QLineEdit", Origin::Window, {72, 8, 296, 32}, kHint, true, true, {}},
    {"选择框5", "QCheckBox", Origin::Window, {376, 8, 80, 16}, "搜索引擎1", true, true, true},
    {"选择框4", "QCheckBox", Origin::Window, {376, 24, 80, 16}, "搜索引擎2", true, true, false},
    {"选择框1", "QCheckBox", Origin::Window, {456, 8, 72, 16}, "BT种子1", true, true, false},
    {"选择框3", "QCheckBox", Origin::Window, {456, 24, 72, 16}, "BT种子2", false, true, false},
    {"按钮1", "QPushButton", Origin::Window, {528, 8, 72, 32}, "搜索/回车", true, true, {}},
    {"按钮3", "QPushButton", Origin::Window, {608, 8, 40, 32}, "停止", true, false, {}},
    {"按钮2", "QPushButton", Origin::Window, {652, 8, 36, 32}, "挂机", true, true, {}},
    {"图片框1", "QWidget", Origin::Window, {66, 48, 20, 12}, nullptr, true, true, {}},
    {"图片框2", "QWidget", Origin::Window, {142, 48, 20, 12}, nullptr, true, true, {}},
    {"图片框3", "QWidget", Origin::Window, {225, 48, 20, 12}, nullptr, true, true, {}},
    {"图片框4", "QWidget", Origin::Window, {311, 48, 20, 12}, nullptr, true, true, {}},
    {"图片框5", "QWidget", Origin::Window, {391, 48, 20, 12}, nullptr, true, true, {}},
    {"单选框1", "QRadioButton", Origin::Window, {8, 53, 72, 24}, "百度网盘", true, true, true},
    {"单选框16", "QRadioButton", Origin::Window, {88, 53, 80, 24}, "CSDN下载", true, true, false},
    {"单选框6", "QRadioButton", Origin::Window, {176, 53, 72, 24}, "千军万马", true, true, false},
    {"单选框4", "QRadioButton", Origin::Window, {261, 53, 72, 24}, "城通网盘", true, true, false},
    {"单选框3", "QRadioButton", Origin::Window, {344, 53, 80, 24}, "115网盘", true, true, false},
    {"单选框2", "QRadioButton", Origin::Window, {440, 53, 72, 24}, "360云盘", true, true, false},
    {"单选框7", "QRadioButton", Origin::Window, {528, 53, 80, 24}, "爱问共享", true, true, false},
    {"单选框15", "QRadioButton", Origin::Window, {608, 53, 82, 24}, "GXP共享盘", true, true, false},
    {"单选框8", "QRadioButton", Origin::Window, {8, 77, 72, 24}, "迅雷快传", true, true, false},
    {"单选框9", "QRadioButton", Origin::Window, {88, 77, 72, 24}, "飞速网盘", true, true, false},
    {"单选框10", "QRadioButton", Origin::Window, {176, 77, 72, 24}, "华为网盘", true, true, false},
    {"单选框11", "QRadioButton", Origin::Window, {261, 77, 72, 24}, "千易网盘", true, true, false},
    {"单选框12", "QRadioButton", Origin::Window, {344, 77, 80, 24}, "金山快盘", true, true, false},
    {"单选框13", "QRadioButton", Origin::Window, {440, 77, 80, 24}, "千脑网盘", true, true, false},
    {"单选框5", "QRadioButton", Origin::Window, {528, 77, 80, 24}, "Good网盘", true, true, false},
    {"单选框14", "QRadioButton", Origin::Window, {616, 77, 80, 24}, "盛大网盘", true, true, false},
    {"选择框2",
     "QCheckBox",
     Origin::Window,
     {152, 106, 336, 16},
     "优化CPU (后台挂机搜索,可以开启本功能)",
     true,
     true,
     false},
    {"选择夹1", "QTabWidget", Origin::Window, {8, 104, 680, 504}, nullptr, true, true, {}},
    {"进度条1", "QProgressBar", Origin::TabControl, {8, 32, 664, 16}, nullptr, true, true, {}},
    {"超级列表框1", "QTableView", Origin::TabControl, {8, 56, 664, 376}, nullptr, true, true, {}},
    {"透明标签1", "QLabel", Origin::TabControl, {16, 40, 648, 164}, nullptr, true, true, {}},
    {"状态条1", "QWidget", Origin::Window, {0, 631, 696, 20}, nullptr, true, true, {}},
};

// Buttons, check boxes and radio boxes share the first cast. A widget of another kind yields an
// empty string, so a table row that gives it a non-empty caption fails.
QString Caption(QWidget* widget) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
  return {};
}

// The first face a font asks for, which is what decides the look where it exists.
QString FirstFamily(const QFont& font) {
  // The family list takes precedence; the single family name serves only a font whose list is
  // empty.
  return font.families().isEmpty() ? font.family() : font.families().first();
}
}  // namespace

// Qt Test runs the private slots in order of declaration and calls init() and cleanup() around
// each, so no test sees a window another has changed.
class MainWindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // If the window cannot be opened, the failed check here keeps the test function from running
  // with a null pointer.
  void init() {
    window_ = OpenFreshMainWindow();
    QVERIFY(window_);
  }
  void cleanup() { window_.reset(); }

  void windowFrame() {
    QCOMPARE(window_->windowTitle(), U("Brisca网盘搜索神器"));
    QCOMPARE(window_->size(), QSize(MainWindow::kClientWidth, MainWindow::kClientHeight));
    // It opens at the start size, which is also the least it can be made.
    QCOMPARE(window_->minimumSize(), window_->size());
    // Minimum equals start size, so a maximum wider than that is what leaves the window resizable.
    QVERIFY(window_->maximumSize().width() > MainWindow::kClientWidth);
    const Qt::WindowFlags flags = window_->windowFlags();
    QVERIFY(flags & Qt::WindowMaximizeButtonHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowStaysOnTopHint));
    QVERIFY(!window_->windowIcon().isNull());
    // Every control lies inside the client area.
    for (const ControlRow& row : kControls) {
      auto* widget = Find<QWidget>(window_.get(), row.name);
      QVERIFY2(widget, row.name);
      // mapTo() adds up the offsets of all parents in between, which lets controls inside the tab
      // control be held against the window's rectangle. It works from geometry alone, so hidden
      // controls are covered as well.
      const QRect inWindow(widget->mapTo(window_.get(), QPoint(0, 0)), widget->size());
      QVERIFY2(window_->rect().contains(inWindow), row.name);
    }
  }

  void everyControlAtStart() {
    auto* tab = Find<QTabWidget>(window_.get(), "选择夹1");
    QVERIFY(tab);
    for (const ControlRow& row : kControls) {
      auto* widget = Find<QWidget>(window_.get(), row.name);
      QVERIFY2(widget, row.name);
      QVERIFY2(widget->inherits(row.className), row.name);
      // The cast gives both branches a common pointer type; MainWindow* and QTabWidget* would not
      // convert to each other.
      QWidget* origin = row.origin == Origin::Window ? static_cast<QWidget*>(window_.get()) : tab;
      // The origin must be an ancestor of the widget. Measuring from the tab control rather than
      // from its page counts the height of the tab bar in, so a y of 32 is 32 pixels below the top
      // of the tab control.
      const QRect actual(widget->mapTo(origin, QPoint(0, 0)), widget->size());
      QVERIFY2(actual == row.rect, qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                  .arg(U(row.name))
                                                  .arg(actual.x())
                                                  .arg(actual.y())
                                                  .arg(actual.width())
                                                  .arg(actual.height())));
      if (row.caption != nullptr) QCOMPARE(Caption(widget), U(row.caption));
      // isHidden() reports only the control's own state, not that of its parents. The label on the
      // second tab page therefore counts as visible here although that page is not in front;
      // isVisible() would be false for it.
      QVERIFY2(widget->isHidden() == !row.visible, row.name);
      QVERIFY2(widget->isEnabled() == row.enabled, row.name);
      if (row.checked) {
        QVERIFY2(qobject_cast<QAbstractButton*>(widget)->isChecked() == *row.checked, row.name);
      }
    }
    QVERIFY(window_->选择框5->isChecked());
    QVERIFY(window_->按钮1->isDefault());
  }

  // The colour test works in both directions: the five listed radio boxes must be red, and the
  // other eleven must not be.
  void featuredServicesAreRedWithBadges() {
    const std::vector<const char*> red = {"单选框1", "单选框16", "单选框6", "单选框4", "单选框3"};
    for (int n = 1; n <= 16; ++n) {
      const std::string name = "单选框" + std::to_string(n);
      auto* radio = Find<QRadioButton>(window_.get(), name.c_str());
      QVERIFY(radio);
      // name is a std::string, so the comparison is by content and not by pointer.
      const bool isRed = std::find_if(red.begin(), red.end(),
                                      [&](const char* r) { return name == r; }) != red.end();
      // The Active group is named explicitly so that the result does not depend on whether the
      // test window has the focus.
      const QColor colour = radio->palette().color(QPalette::Active, QPalette::WindowText);
      QCOMPARE(colour == QColor(255, 0, 0), isRed);
    }
    for (int n = 1; n <= 5; ++n) {
      const std::string name = "图片框" + std::to_string(n);
      auto* badge = Find<QWidget>(window_.get(), name.c_str());
      QVERIFY(badge);
      // grab() renders the widget into a pixmap, so nothing that covers it on the screen can spoil
      // the pixels read below.
      const QImage image = badge->grab().toImage();
      // The image is counted in device pixels, so this size holds at a scale factor of 1; at a
      // factor of 2 it would be 40 by 24.
      QCOMPARE(image.size(), QSize(20, 12));
      // Red ground with white letters.
      QCOMPARE(QColor(image.pixel(0, 0)).red() > 200 && QColor(image.pixel(0, 0)).green() < 50,
               true);
      // The red ground cannot pass for white: lightness is the mean of the largest and smallest
      // component, about 127 for 255,0,0, while white gives 255. Only pale pixels exceed 200.
      bool hasWhite = false;
      for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 20; ++x) hasWhite |= QColor(image.pixel(x, y)).lightness() > 200;
      }
      QVERIFY(hasWhite);
      // Drawn above every radio box (stacking follows the order of the children).
      QVERIFY(badge->isVisible());
      // Badges and radio boxes overlap, so the order matters: the first badge covers x 66 to 86
      // and y 48 to 60, the first radio box x 8 to 80 and y 53 to 77. Created or raised too early,
      // the badge would be painted over where they meet.
      const QObjectList& children = badge->parentWidget()->children();
      for (QRadioButton* radio : window_->单选框) {
        QVERIFY(children.indexOf(badge) > children.indexOf(radio));
      }
    }
  }

  // These checks concern the font that is asked for, not the one the system finds, so they pass on
  // a machine without the first face. The second family has to be in the list as the fallback.
  void fonts() {
    QCOMPARE(FirstFamily(window_->编辑框1->font()), U("微软雅黑"));
    QVERIFY(window_->编辑框1->font().families().contains(U("WenQuanYi Micro Hei")));
    QCOMPARE(window_->编辑框1->font().pixelSize(), 12);
    // The mask drops the vertical alignment bits, which are not under test.
    QCOMPARE(window_->编辑框1->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(FirstFamily(window_->透明标签1->font()), U("微软雅黑"));
    QCOMPARE(window_->透明标签1->font().pixelSize(), 14);
    QCOMPARE(window_->超级列表框1->font().pixelSize(), 14);
    QCOMPARE(window_->选择夹1->font().pixelSize(), 12);
    QVERIFY(window_->超级列表框1->font().families().contains(U("WenQuanYi Micro Hei")));
  }

  void tabControlAndProgressBar() {
    auto* tab = window_->选择夹1;
    QCOMPARE(tab->count(), 2);
    QCOMPARE(tab->tabText(0), U("资源列表"));
    QCOMPARE(tab->tabText(1), U("关于软件"));
    QCOMPARE(tab->currentIndex(), 0);
    QVERIFY(window_->超级列表框1->isVisible());
    // isVisible() takes the parents into account, so the label is invisible merely because its
    // page is not the current one.
    QVERIFY(!window_->透明标签1->isVisible());
    QCOMPARE(window_->进度条1->minimum(), 0);
    QCOMPARE(window_->进度条1->maximum(), 100);
    QCOMPARE(window_->进度条1->value(), 0);
    // The other page's controls stay where they belong when it is shown.
    tab->setCurrentIndex(1);
    QVERIFY(window_->透明标签1->isVisible());
    // The same rectangle as in kControls, measured now that the page has been shown: laying the
    // page out must not move the label.
    QCOMPARE(QRect(window_->透明标签1->mapTo(tab, QPoint(0, 0)), window_->透明标签1->size()),
             QRect(16, 40, 648, 164));
    // The CPU option stays usable over the tab bar.
    QCOMPARE(window_->childAt(window_->选择框2->geometry().center()), window_->选择框2);
  }

  void resultListColumns() {
    QTableView* view = window_->超级列表框1;
    QAbstractItemModel* model = view->model();
    QCOMPARE(model->rowCount(), 0);
    // The three columns at the start; the others are there, hidden until they have content.
    const char* headers[] = {"序号",     "标题(双击打开地址) 温馨提醒:更多功能请右键!",
                             "下载地址", "来源",
                             "网盘",     "状态",
                             "提取码",   "大小",
                             "时间"};
    QCOMPARE(model->columnCount(), 9);
    // Widths are given for the three visible columns only.
    const int widths[] = {50, 350, 225};
    for (int column = 0; column < 9; ++column) {
      QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), U(headers[column]));
      QCOMPARE(view->horizontalHeader()->isSectionHidden(column), column >= 3);
      // A hidden section has no width of its own to compare, and widths has no entry beyond index
      // 2.
      if (column < 3) QCOMPARE(view->horizontalHeader()->sectionSize(column), widths[column]);
    }
    // A click on a header sorts (the window does it, with no indicator until then).
    QVERIFY(view->horizontalHeader()->sectionsClickable());
    QCOMPARE(view->horizontalHeader()->sortIndicatorSection(), -1);
    // With sorting enabled the view would itself ask the model to sort on a header click, in
    // competition with the window's own handling.
    QVERIFY(!view->isSortingEnabled());
    QVERIFY(view->showGrid());
    QVERIFY(view->verticalHeader()->isHidden());
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(view->palette().color(QPalette::Text), QColor(Qt::black));
  }

  void statusBarSections() {
    auto* bar = Find<StatusBar>(window_.get(), "状态条1");
    QVERIFY(bar);
    QCOMPARE(bar->Section(0)->geometry(), QRect(0, 0, 465, 20));
    // The two sections share the width without a gap: 465 + 231 = 696.
    QCOMPARE(bar->Section(1)->geometry(), QRect(465, 0, 696 - 465, 20));
    QCOMPARE(bar->SectionText(0), U("软件暂未搜索噢！"));
    QVERIFY(bar->SectionText(1).startsWith(U("Brisca工作室官网：")));
    // The prefix alone is not enough; some address has to follow it.
    QVERIFY(bar->SectionText(1).size() > U("Brisca工作室官网：").size());
    // Enlarged, the first section takes the extra width: its texts are the long ones.
    window_->resize(696 + 300, 651);
    // The sections are moved when the resize is processed, hence the wait. Afterwards they are 765
    // and 231 wide, together the new width of 996.
    QTRY_COMPARE(bar->Section(0)->geometry(), QRect(0, 0, 465 + 300, 20));
    QCOMPARE(bar->Section(1)->geometry(), QRect(465 + 300, 0, 696 - 465, 20));
  }

  void popupMenuItems() {
    auto* menu = Find<QMenu>(window_.get(), "菜单");
    QVERIFY(menu);
    QVERIFY(!menu->isVisible());
    // Separators are written as a dash, so one comparison settles the texts, their order and the
    // position of both separators.
    QStringList items;
    for (QAction* action : menu->actions()) {
      items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    QCOMPARE(items, (QStringList{U("复制标题"), U("复制地址"), U("复制地址(短网址)"), U("-"),
                                 U("复制标题+地址"), U("复制地址+提取码"),
                                 U("复制标题+地址(短网址)"), U("-"), U("导出TXT(整理)")}));
  }

  // The opening paragraph is compared word for word; what follows is checked only for its heading,
  // its ending and certain words, so its sentences may be reworded.
  void aboutText() {
    const std::string about = texts::kAboutText;
    const std::string first =
        "软件介绍：\r\n"
        "\u3000\u3000本软件为互联网免费软件,"
        "采用网站数据分析以及处理显示结果数量、文件标题、下载地址等"
        "结果!!!傻瓜式一键搜索,无需设置任何高级参数,还可搜索torrent文件(女神)视频与电影,"
        "可用QQ旋风、"
        "迅雷7、等专业下载器下载 torrent文件.软件不定时更新.永久不更新!";
    QCOMPARE(about.substr(0, first.size()), first);
    // substr() throws if the start lies beyond the end. The comparison before it has already left
    // the test if the text is shorter than its expected opening, so this order has to stay.
    const std::string rest = about.substr(first.size());
    QVERIFY(rest.starts_with("\r\n\r\n注意事项：\r\n\u3000\u3000"));
    QVERIFY(rest.ends_with("\r\n\r\n"));
    // Together with the line before, this demands exactly two line breaks at the end.
    QVERIFY(!rest.ends_with("\r\n\r\n\r\n"));
    for (const char* word : {"杀毒", "病毒", "木马", "插件", "后门", "24小时", "删除"}) {
      QVERIFY2(rest.find(word) != std::string::npos, word);
    }
    // Shown as written, line by line.
    QCOMPARE(window_->透明标签1->text(), U(texts::kAboutText).replace(U("\r\n"), U("\n")));
    QVERIFY(window_->透明标签1->wordWrap());
  }

  void timerAndSharedStateAtStart() {
    auto* timer = window_->findChild<QTimer*>(U("时钟1"));
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    // A running timer with interval 0 fires on each pass of the event loop, so it matters that
    // this one is stopped at the start.
    QCOMPARE(timer->interval(), 0);
    // Deliberate: the site a search uses is the one shown checked.
    QCOMPARE(brisca::gui::SelectedSiteHost(), std::string("pan.baidu.com"));
    // This flag is not a member of the window, so destroying a window does not by itself reset it.
    QCOMPARE(brisca::gui::StopRequested.load(), 0);
    // The hint is not cleared by the window taking the focus when it opens.
    QCOMPARE(window_->编辑框1->text(), U(kHint));
    QVERIFY(!window_->编辑框1->hasFocus());
  }

 private:
  // Holds a window only between init() and cleanup().
  std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(MainWindowLayoutTest)
#include "test_main_window_layout.moc"
