// The main window under a real X server with real input (xdotool): growing with the window,
// the Tab order, the export window's Tab chain, the progress bar after a search without
// results, a Search that cannot start twice, and the notification-area icon with its menu, its
// tip following a search and the notification at the search's end.
#include <xcb/xcb.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <atomic>
#include <cstring>
#include <map>

#include "gui/export_pictures.h"
#include "gui/export_window.h"
#include "gui/export_window_widget.h"
#include "gui/idle_tray.h"
#include "gui/main_window.h"
#include "gui/qt_text.h"
#include "gui/status_bar.h"
#include "gui/tab_control.h"
#include "gui_test_support.h"
#include "providers/search_texts.h"
#include "support/scripted_run.h"
#include "support/web_search_emulator.h"
#include "x11_input.h"

using namespace brisca::gui;
using namespace brisca::gui::testing;

namespace {
constexpr int kWait = 5000;

// A notification area as a desktop panel offers one, reduced to what the icon needs: it owns
// the tray selection, so Qt finds a notification area, and shows each icon that asks to dock
// as a small window at a fixed place of the screen instead of embedding it.
class StandInNotificationArea {
 public:
  static constexpr int kIconLeft = 1200, kIconTop = 8, kIconSize = 22;

  StandInNotificationArea() {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t selection = Atom("_NET_SYSTEM_TRAY_S0");
    opcode_ = Atom("_NET_SYSTEM_TRAY_OPCODE");
    xcb_set_selection_owner(connection_, window_, selection, XCB_CURRENT_TIME);
    xcb_client_message_event_t manager{};
    manager.response_type = XCB_CLIENT_MESSAGE;
    manager.format = 32;
    manager.window = screen->root;
    manager.type = Atom("MANAGER");
    manager.data.data32[0] = XCB_CURRENT_TIME;
    manager.data.data32[1] = selection;
    manager.data.data32[2] = window_;
    xcb_send_event(connection_, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&manager));
    xcb_flush(connection_);
  }
  ~StandInNotificationArea() { xcb_disconnect(connection_); }
  StandInNotificationArea(const StandInNotificationArea&) = delete;
  StandInNotificationArea& operator=(const StandInNotificationArea&) = delete;

  // Serves the dock requests that came; returns the window of the last icon docked, or 0.
  xcb_window_t Serve() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (message->type == opcode_ && message->data.data32[1] == 0) {  // REQUEST_DOCK
          docked_ = message->data.data32[2];
          const uint32_t place[] = {kIconLeft, kIconTop, kIconSize, kIconSize};
          xcb_configure_window(connection_, docked_,
                               XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                   XCB_CONFIG_WINDOW_HEIGHT,
                               place);
          xcb_map_window(connection_, docked_);
        }
      }
      std::free(event);
    }
    xcb_flush(connection_);
    return docked_;
  }
  void Forget() { docked_ = 0; }

 private:
  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_atom_t opcode_ = XCB_ATOM_NONE;
  xcb_window_t docked_ = 0;
};

StandInNotificationArea* notificationArea = nullptr;

// Every control of the form, by its form name, where it is in the form.
std::map<QString, QRect> Places(const MainWindow& window) {
  std::map<QString, QRect> places;
  QWidget* form = window.按钮1->parentWidget();
  for (QWidget* control : form->findChildren<QWidget*>()) {
    if (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_")))
      continue;
    places[control->objectName()] = {control->mapTo(form, QPoint(0, 0)), control->size()};
  }
  return places;
}

QRect InTabControl(const MainWindow& window, QWidget* control) {
  return {control->mapTo(window.选择夹1, QPoint(0, 0)), control->size()};
}

// Pixels of the bar's highlight colour on screen: what a filled part or a busy chunk draws.
int HighlightPixels(QProgressBar* bar) {
  const QImage shown = ScreenPixels(GlobalRect(bar));
  const QColor highlight = bar->palette().color(QPalette::Highlight);
  int count = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QColor pixel(shown.pixel(x, y));
      if (std::abs(pixel.red() - highlight.red()) < 40 &&
          std::abs(pixel.green() - highlight.green()) < 40 &&
          std::abs(pixel.blue() - highlight.blue()) < 40)
        ++count;
    }
  }
  return count;
}

// Tab pressed until the focus comes back to where it started; the controls it passed.
QList<QWidget*> TabChain(QWidget* start, int most) {
  QList<QWidget*> chain;
  for (int i = 0; i < most; ++i) {
    QWidget* before = QApplication::focusWidget();
    if (!PressKeys({QStringLiteral("Tab")})) return chain;
    if (!QTest::qWaitFor([&] { return QApplication::focusWidget() != before; }, kWait)) break;
    chain << QApplication::focusWidget();
    if (QApplication::focusWidget() == start) break;
  }
  return chain;
}

QStringList Names(const QList<QWidget*>& widgets) {
  QStringList names;
  for (QWidget* widget : widgets) {
    names << (widget->objectName().isEmpty()
                  ? QString::fromLatin1(widget->metaObject()->className())
                  : widget->objectName());
  }
  return names;
}
}  // namespace

class X11WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = OpenFreshMainWindow();
    QVERIFY(window_);
    QVERIFY(FocusWindow(window_.get()));
  }
  void cleanup() {
    QTRY_COMPARE_WITH_TIMEOUT(window_->RunningSources(), 0L, kWait);
    if (QWidget* exportWindow = CurrentExportWindow()) exportWindow->close();
    window_.reset();
  }

  void growsWithTheWindowAndComesBackToTheStartLayout() {
    const std::map<QString, QRect> start = Places(*window_);
    const QRect startList = InTabControl(*window_, window_->超级列表框1);
    const QString wid = N(static_cast<int>(window_->winId()));
    const int extraWidth = 304, extraHeight = 149;
    const QPoint bigger = DevicePoint(
        QPoint(MainWindow::kClientWidth + extraWidth, MainWindow::kClientHeight + extraHeight));
    QVERIFY(Xdo({QStringLiteral("windowsize"), wid, N(bigger.x()), N(bigger.y())}));
    QTRY_COMPARE_WITH_TIMEOUT(window_->size(), QSize(1000, 800), kWait);

    const std::map<QString, QRect> grown = Places(*window_);
    QCOMPARE(window_->选择夹1->geometry(), QRect(8, 104, 680 + extraWidth, 504 + extraHeight));
    QCOMPARE(InTabControl(*window_, window_->进度条1), QRect(8, 32, 664 + extraWidth, 16));
    QCOMPARE(InTabControl(*window_, window_->超级列表框1),
             startList.adjusted(0, 0, extraWidth, extraHeight));
    QCOMPARE(window_->状态条1->geometry(), QRect(0, 631 + extraHeight, 696 + extraWidth, 20));
    QHeaderView* header = window_->超级列表框1->horizontalHeader();
    QCOMPARE(header->sectionSize(0), 50);
    QCOMPARE(header->sectionSize(1) + header->sectionSize(2), 350 + 225 + extraWidth);
    QVERIFY(header->sectionSize(1) > 350 && header->sectionSize(2) > 225);
    // The second status section shows its whole text.
    QCOMPARE(window_->状态条1->Section(1)->text(), window_->状态条1->SectionText(1));
    // Nothing else moved: the controls outside the growing ones and their insides.
    const QStringList growing{U("选择夹1"), U("进度条1"), U("超级列表框1"), U("状态条1"),
                              U("透明标签1")};
    for (const auto& [name, place] : start) {
      bool inside = false;
      for (const QString& grower : growing) {
        QWidget* control = window_->findChild<QWidget*>(grower);
        QWidget* named = window_->findChild<QWidget*>(name);
        inside |= named != nullptr && (named == control || control->isAncestorOf(named));
      }
      if (!inside) QVERIFY2(grown.at(name) == place, qPrintable(name));
    }
    // What the screen shows: the list reaches the new right edge of the tab pane.
    QVERIFY(GlobalRect(window_->超级列表框1).right() > window_->mapToGlobal(QPoint(960, 0)).x());

    // Back at the start size the layout is the start layout, control for control.
    const QPoint startSize =
        DevicePoint(QPoint(MainWindow::kClientWidth, MainWindow::kClientHeight));
    QVERIFY(Xdo({QStringLiteral("windowsize"), wid, N(startSize.x()), N(startSize.y())}));
    QTRY_COMPARE_WITH_TIMEOUT(window_->size(),
                              QSize(MainWindow::kClientWidth, MainWindow::kClientHeight), kWait);
    QCOMPARE(Places(*window_), start);
  }

  void tabFollowsTheVisualOrder() {
    QVERIFY(ClickAt(CentreOf(window_->编辑框1)));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(window_->编辑框1),
                              kWait);
    const QList<QWidget*> chain = TabChain(window_->编辑框1, 40);
    QList<QWidget*> expected{window_->选择框5, window_->选择框4, window_->选择框1, window_->按钮1,
                             window_->按钮2};  // 按钮3 is disabled
    // Into the radio group its checked box takes the focus (the arrows move in the group).
    expected << window_->单选框[0];
    expected << window_->选择夹1->tabBar() << window_->选择框2 << window_->超级列表框1;
    // The strip under the list, left to right.
    expected << window_->选择框全部来源 << window_->选择框检测链接 << window_->选择框隐藏失效
             << window_->编辑框筛选 << window_->编辑框1;
    QCOMPARE(Names(chain), Names(expected));
  }

  void exportWindowTabChainSkipsTheHiddenBox() {
    window_->ExportTxtChosen();
    auto* exportWindow = static_cast<ExportWindow*>(CurrentExportWindow());
    QVERIFY(QTest::qWaitForWindowExposed(exportWindow));
    QVERIFY(FocusWindow(exportWindow));
    exportWindow->图形按钮1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(exportWindow->图形按钮1));
    const QList<QWidget*> chain = TabChain(exportWindow->图形按钮1, 10);
    QCOMPARE(Names(chain), Names({exportWindow->图形按钮2, exportWindow->按钮1,
                                  exportWindow->单选框GBK, exportWindow->图形按钮1}));
    QVERIFY(!chain.contains(exportWindow->编辑框1));
  }

  void progressBarIsEmptyAfterASearchWithoutResults() {
    brisca::testkit::WebSearchEmulator site;
    site.SetCountText("25");
    site.OmitMarker("sb_count\">");  // a page without the count: nothing found
    site.PointHostVariable();
    BoxLog boxes;
    TypeKeywordAndPressEnter();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), size_t{2}, kWait);  // notice, failure
    QTRY_COMPARE_WITH_TIMEOUT(window_->RunningSources(), 0L, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(window_->按钮1->isEnabled(), kWait);
    QProgressBar* bar = window_->进度条1;
    QVERIFY(bar->maximum() > bar->minimum());  // not Qt's busy bar
    QCOMPARE(bar->value(), bar->minimum());
    QTest::qWait(200);  // a busy bar would move its chunk in here
    QCOMPARE(HighlightPixels(bar), 0);
    // The check sees a bar that is drawn filled.
    bar->setValue(bar->maximum());
    QTRY_VERIFY_WITH_TIMEOUT(HighlightPixels(bar) > bar->width() * bar->height() / 3, kWait);
  }

  void searchCannotStartTwice() {
    auto gate = std::make_shared<Gate>();
    auto starts = std::make_shared<std::atomic<int>>(0);
    // A source that has started but not yet disabled the button.
    window_->SetSourceRoutine(
        "web", [gate, starts](const brisca::RunRequest&, const brisca::RunListener&) {
          ++*starts;
          gate->Wait();
        });
    BoxLog boxes;
    QSignalSpy clicks(window_->按钮1, &QAbstractButton::clicked);
    TypeKeywordAndPressEnter();
    QTRY_COMPARE_WITH_TIMEOUT(starts->load(), 1, kWait);
    QVERIFY(window_->按钮1->isEnabled());  // the moment before the run disables it
    // A click on Search and an Enter in the search box come now.
    QVERIFY(ClickAt(CentreOf(window_->按钮1)));
    QVERIFY(ClickAt(CentreOf(window_->编辑框1)));
    QVERIFY(PressKeys({QStringLiteral("Return")}));
    QTRY_COMPARE_WITH_TIMEOUT(clicks.size(), 3, kWait);  // all three reached the button
    QCOMPARE(starts->load(), 1);
    QCOMPARE(boxes.boxes.size(), size_t{1});  // no second notice either
    gate->Open();
    QTRY_COMPARE_WITH_TIMEOUT(window_->RunningSources(), 0L, kWait);
    // Once the run is over, Search starts again.
    QVERIFY(PressKeys({QStringLiteral("Return")}));
    QTRY_COMPARE_WITH_TIMEOUT(starts->load(), 2, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(window_->RunningSources(), 0L, kWait);
  }

  void trayIconBringsTheWindowBackAndHasAMenu() {
    QVERIFY(IdleTray::Available());
    const QPoint icon =
        QPointF(
            QPointF(StandInNotificationArea::kIconLeft + StandInNotificationArea::kIconSize / 2,
                    StandInNotificationArea::kIconTop + StandInNotificationArea::kIconSize / 2) /
            ScreenScale())
            .toPoint();
    // A left click on the icon shows the window again.
    HideByIdleButton();
    QVERIFY(ClickAt(icon));
    QTRY_VERIFY_WITH_TIMEOUT(window_->isVisible(), kWait);
    QVERIFY(!window_->Tray().Shown());

    // The right button opens the menu; "显示窗口" shows the window.
    HideByIdleButton();
    QVERIFY(ClickAt(icon, 3));
    QTRY_VERIFY_WITH_TIMEOUT(window_->Tray().Menu() && window_->Tray().Menu()->isVisible(), kWait);
    QMenu* menu = window_->Tray().Menu();
    QStringList items;
    for (QAction* action : menu->actions()) items << action->text();
    QCOMPARE(items, (QStringList{U("显示窗口"), U("退出")}));
    QVERIFY(ClickAt(menu->mapToGlobal(menu->actionGeometry(menu->actions().at(0)).center())));
    QTRY_VERIFY_WITH_TIMEOUT(window_->isVisible(), kWait);

    // "退出" closes the main window (which ends the program).
    HideByIdleButton();
    QVERIFY(ClickAt(icon, 3));
    QTRY_VERIFY_WITH_TIMEOUT(window_->Tray().Menu() && window_->Tray().Menu()->isVisible(), kWait);
    menu = window_->Tray().Menu();
    CloseWatch closes;
    window_->installEventFilter(&closes);
    QVERIFY(ClickAt(menu->mapToGlobal(menu->actionGeometry(menu->actions().at(1)).center())));
    QTRY_COMPARE_WITH_TIMEOUT(closes.count, 1, kWait);
    QVERIFY(!window_->isVisible());
  }

  void trayTipFollowsTheSearchAndItsEndIsNotified() {
    auto gate = std::make_shared<Gate>();
    auto started = std::make_shared<std::atomic<bool>>(false);
    window_->SetSourceRoutine("web", [gate, started](const brisca::RunRequest& request,
                                                     const brisca::RunListener& listener) {
      brisca::testkit::ScriptedRun run(request, listener);
      run.Count("40");
      run.Row("标题1", "http://x/1");
      *started = true;
      gate->Wait();
      run.End();
    });
    BoxLog boxes;
    TypeKeywordAndPressEnter();
    QTRY_VERIFY_WITH_TIMEOUT(started->load(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->按钮1->isEnabled(), kWait);
    HideByIdleButton();
    // The icon's tip: the program's name, the Search button's caption and the status text.
    const QString caption = window_->按钮1->text();
    const QString status = window_->状态条1->SectionText(0);
    QVERIFY(!status.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(
        window_->Tray().ToolTip().contains(caption) && window_->Tray().ToolTip().contains(status),
        kWait);
    QVERIFY(window_->Tray().ToolTip().startsWith(U("Brisca网盘搜索神器\n")));

    // The search ends while the window is hidden: a notification with its summary.
    gate->Open();
    QTRY_COMPARE_WITH_TIMEOUT(window_->RunningSources(), 0L, kWait);
    const QString summary = FromGbk(brisca::RunSummary("40", 40, 1, false));
    QTRY_COMPARE_WITH_TIMEOUT(window_->状态条1->SectionText(0), summary, kWait);
    QStringList notification;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() ||
                widget->metaObject()->className() != QByteArrayLiteral("QBalloonTip"))
              continue;
            notification.clear();
            for (const QLabel* label : widget->findChildren<QLabel*>())
              notification << label->text();
            return true;
          }
          return false;
        }(),
        kWait);
    QVERIFY2(notification.contains(U("搜索结束")), qPrintable(notification.join(U("|"))));
    QVERIFY2(notification.contains(summary), qPrintable(notification.join(U("|"))));
    QTRY_VERIFY_WITH_TIMEOUT(!window_->Tray().ToolTip().contains(caption + U("  ")), kWait);
    QVERIFY(ClickAt(IconCentre()));
    QTRY_VERIFY_WITH_TIMEOUT(window_->isVisible(), kWait);
  }

 private:
  static QPoint IconCentre() {
    return QPointF(
               QPointF(StandInNotificationArea::kIconLeft + StandInNotificationArea::kIconSize / 2,
                       StandInNotificationArea::kIconTop + StandInNotificationArea::kIconSize / 2) /
               ScreenScale())
        .toPoint();
  }

  struct CloseWatch : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Close) ++count;
      return false;
    }
  };

  // Into the search box (the hint goes), type a keyword, press Enter, all as real input.
  void TypeKeywordAndPressEnter() {
    QVERIFY(ClickAt(CentreOf(window_->编辑框1)));
    QTRY_VERIFY_WITH_TIMEOUT(window_->编辑框1->hasFocus() && window_->编辑框1->text().isEmpty(),
                             kWait);
    QVERIFY(Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                 QStringLiteral("film")}));
    QTRY_COMPARE_WITH_TIMEOUT(window_->编辑框1->text(), QStringLiteral("film"), kWait);
    QVERIFY(PressKeys({QStringLiteral("Return")}));
  }

  // 挂机 clicked: the window goes and its icon comes into the notification area.
  void HideByIdleButton() {
    notificationArea->Forget();
    QVERIFY(ClickAt(CentreOf(window_->按钮2)));
    QTRY_VERIFY_WITH_TIMEOUT(!window_->isVisible(), kWait);
    QVERIFY(window_->Tray().Shown());
    QTRY_VERIFY_WITH_TIMEOUT(notificationArea->Serve() != 0, kWait);
    // Qt sees the icon's window at its place once the server has mapped it there.
    QTRY_VERIFY_WITH_TIMEOUT(
        [] {
          for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->winId() == notificationArea->Serve() &&
                widget->mapToGlobal(QPoint(0, 0)) ==
                    QPointF(QPointF(StandInNotificationArea::kIconLeft,
                                    StandInNotificationArea::kIconTop) /
                            ScreenScale())
                        .toPoint())
              return true;
          }
          return false;
        }(),
        kWait);
  }

  std::unique_ptr<MainWindow> window_;
};

int main(int argc, char** argv) {
  // Before the application, which looks for a notification area when it starts.
  StandInNotificationArea area;
  notificationArea = &area;
  QApplication application(argc, argv);
  X11WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_x11_window.moc"
