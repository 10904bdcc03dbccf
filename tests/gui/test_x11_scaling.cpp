// The windows on a scaled screen (run under Xvfb with QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS
// or the desktop's font DPI, XFT_DPI below): the main window opens inside the available area, the
// pictures on screen are drawn at the device pixel ratio (not a small picture blown up), and no NEW
// badge covers the red caption it marks.
#include <xcb/xcb.h>
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "gui/balloon_tip.h"
#include "gui/export_pictures.h"
#include "gui/export_window.h"
#include "gui/export_window_widget.h"
#include "gui/main_window.h"
#include "gui/ui_style.h"
#include "gui_test_support.h"
#include "x11_input.h"

using namespace brisca::gui;
using namespace brisca::gui::testing;

namespace {
constexpr int kWait = 5000;

// How far what the screen shows at `widget` is from `expected` (a picture drawn for the
// screen's pixels), allowing the one-pixel shift that rounding a fractional scale may give.
double BestMatch(const QWidget* widget, const QImage& expected) {
  const QRect around = GlobalRect(widget).adjusted(-1, -1, 1, 1);
  const QImage screen = ScreenPixels(around);
  const QPoint origin = DevicePoint(GlobalRect(widget).topLeft()) - DevicePoint(around.topLeft());
  double best = 1;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const QRect part(origin + QPoint(dx, dy), expected.size());
      if (!screen.rect().contains(part)) continue;
      best = std::min(best, DifferentPixels(screen.copy(part), expected));
    }
  }
  return best;
}

bool IsRedInk(QRgb pixel) {
  return qRed(pixel) > 150 && qGreen(pixel) < 120 && qBlue(pixel) < 120;
}

int RedInk(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += IsRedInk(image.pixel(x, y)) ? 1 : 0;
  }
  return count;
}
}  // namespace

class X11ScalingTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = OpenFreshMainWindow();
    QVERIFY(window_);
    qInfo("scale %.2f, screen %dx%d", ScreenScale(), window_->screen()->size().width(),
          window_->screen()->size().height());
  }
  void cleanup() {
    if (QWidget* exportWindow = CurrentExportWindow()) exportWindow->close();
    BalloonTip::HideText();
    window_.reset();
  }

  void opensInsideTheAvailableArea() {
    const QRect area = window_->screen()->availableGeometry();
    QVERIFY2(area.contains(window_->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(window_->frameGeometry().x())
                            .arg(window_->frameGeometry().y())
                            .arg(window_->frameGeometry().width())
                            .arg(window_->frameGeometry().height())));
    // As the X server has it, in its pixels.
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                   N(static_cast<int>(window_->winId()))});
    QVERIFY(xdotool.waitForFinished(kWait));
    std::map<QString, int> values;
    for (const QString& line : QString::fromLatin1(xdotool.readAllStandardOutput()).split('\n')) {
      const QStringList parts = line.split('=');
      if (parts.size() == 2) values[parts[0]] = parts[1].toInt();
    }
    const QRect onServer(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
    const QRect root(QPoint(0, 0), DevicePoint(QPoint(area.right() + 1, area.bottom() + 1)));
    QVERIFY2(root.contains(onServer), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                     .arg(onServer.x())
                                                     .arg(onServer.y())
                                                     .arg(onServer.width())
                                                     .arg(onServer.height())));
    // Where the start size does not fit, every control is still within reach: they scroll.
    const QSize start(MainWindow::kClientWidth, MainWindow::kClientHeight);
    auto* scroller = window_->findChild<QScrollArea*>();
    QVERIFY(scroller);
    QCOMPARE(scroller->widget()->size().expandedTo(start), scroller->widget()->size());
    if (area.width() < start.width() || area.height() < start.height()) {
      QVERIFY(window_->width() < start.width() || window_->height() < start.height());
      scroller->ensureWidgetVisible(window_->按钮2);
      QVERIFY(scroller->viewport()->rect().contains(
          window_->按钮2->mapTo(scroller->viewport(), window_->按钮2->rect().center())));
    } else {
      QCOMPARE(window_->size(), start);
    }
  }

  void picturesAreDrawnAtTheDevicePixelRatio() {
    const qreal ratio = window_->devicePixelRatioF();
    QCOMPARE(ratio, ScreenScale());
    QTest::qWait(100);  // the first paint has reached the server
    for (QWidget* badge : window_->图片框) {
      const double off = BestMatch(badge, NewBadgePixmap(ratio).toImage());
      QVERIFY2(off < 0.04, qPrintable(QStringLiteral("%1: %2").arg(badge->objectName()).arg(off)));
    }
    // The check tells a sharp badge from a small one blown up.
    if (ratio >= 1.5) {
      const QImage sharp = NewBadgePixmap(ratio).toImage();
      const QImage blownUp = NewBadgePixmap(1).toImage().scaled(sharp.size());
      QVERIFY(DifferentPixels(blownUp, sharp) > 0.08);
    }
    // The window icon has pictures for the screen's pixels.
    const QPixmap icon = window_->windowIcon().pixmap(QSize(32, 32), ratio);
    QCOMPARE(icon.size(), (QSizeF(32, 32) * ratio).toSize());

    window_->ExportTxtChosen();
    auto* exportWindow = static_cast<ExportWindow*>(CurrentExportWindow());
    QVERIFY(QTest::qWaitForWindowExposed(exportWindow));
    QVERIFY(window_->screen()->availableGeometry().contains(exportWindow->frameGeometry()) ||
            exportWindow->width() > window_->screen()->availableGeometry().width());
    QVERIFY(MovePointer(QPoint(1, 1)));  // not over a picture, which would light it up
    exportWindow->按钮1->setFocus();     // no focus frame on the pictures either
    QTest::qWait(100);
    const double off =
        BestMatch(exportWindow->图形按钮2,
                  TemplatePicture(ExportTemplate::FilePerRow, false, ratio).toImage());
    QVERIFY2(off < 0.04, qPrintable(QString::number(off)));
  }

  void noBadgeCoversItsCaption() {
    for (size_t i = 0; i < window_->图片框.size(); ++i) {
      QWidget* badge = window_->图片框[i];
      // The red box under this badge: the one whose top right corner it marks.
      QRadioButton* radio = nullptr;
      for (QRadioButton* candidate : window_->单选框) {
        if (candidate->geometry().intersects(badge->geometry()) &&
            candidate->geometry().right() > badge->geometry().right() - 12)
          radio = candidate;
      }
      QVERIFY2(radio, qPrintable(badge->objectName()));
      badge->hide();
      QTest::qWait(50);
      QTRY_VERIFY_WITH_TIMEOUT(RedInk(ScreenPixels(GlobalRect(radio))) > 20, kWait);
      // Under the badge's place no stroke of the caption.
      QCOMPARE(RedInk(ScreenPixels(GlobalRect(badge))), 0);
      // And the caption, moved down out of the badge's way, is not cut at the box's bottom.
      const QImage box = ScreenPixels(GlobalRect(radio));
      QCOMPARE(RedInk(box.copy(0, box.height() - 1, box.width(), 1)), 0);
      badge->show();
    }
  }

  void tipComesWhereTheClickWas() {
    QTableView* view = window_->超级列表框1;
    window_->findChild<QScrollArea*>()->ensureWidgetVisible(view, 0, 0);
    QVERIFY(FocusWindow(window_.get()));
    const QPoint empty = view->viewport()->mapToGlobal(QPoint(60, 40));
    QVERIFY(ClickAt(empty, 3));
    QTRY_VERIFY_WITH_TIMEOUT(BalloonTip::Shown() != nullptr, kWait);
    QTest::qWait(500);
    QVERIFY(BalloonTip::Shown() != nullptr);
    const QPoint corner = BalloonTip::Shown()->geometry().topLeft();
    QVERIFY((corner - empty).manhattanLength() < 40);
  }

 private:
  std::unique_ptr<MainWindow> window_;
};

// XFT_DPI=N sets the X resource a desktop sets for its font DPI ("Xft.dpi"), from which Qt
// takes the screen's scale (192 is scale 2), before the application reads the resources.
void SetDesktopDpi(const char* dpi) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) == 0) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::string resources = std::string("Xft.dpi:\t") + dpi + "\n";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen->root, XCB_ATOM_RESOURCE_MANAGER,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(resources.size()),
                        resources.data());
    xcb_flush(connection);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  }
  xcb_disconnect(connection);
}

int main(int argc, char** argv) {
  if (const char* dpi = std::getenv("XFT_DPI")) SetDesktopDpi(dpi);
  QApplication application(argc, argv);
  X11ScalingTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_x11_scaling.moc"
