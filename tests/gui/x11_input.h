#pragma once
// Real input for the tests that run on an X server (run_on_xvfb.sh): xdotool moves the
// pointer, clicks and types through the XTEST extension, so the events come to the window
// the way a user's do. Positions are Qt's logical screen coordinates; on a scaled screen
// they are turned into the server's pixels here.
#include <QApplication>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace brisca::gui::testing {

// Runs xdotool with `arguments`; false when it failed or took longer than ten seconds.
inline bool Xdo(const QStringList& arguments) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), arguments);
  if (!xdotool.waitForFinished(10000)) {
    xdotool.kill();
    xdotool.waitForFinished();
    return false;
  }
  if (xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0) {
    qWarning("xdotool %s: %s", qPrintable(arguments.join(QLatin1Char(' '))),
             xdotool.readAllStandardError().constData());
    return false;
  }
  return true;
}

inline qreal ScreenScale() {
  return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// A point of the logical screen in the server's pixels.
inline QPoint DevicePoint(QPoint logical) {
  return (QPointF(logical) * ScreenScale()).toPoint();
}

inline QString N(int value) {
  return QString::number(value);
}

// Moves the pointer and waits until Qt has seen it there.
inline bool MovePointer(QPoint logical) {
  const QPoint device = DevicePoint(logical);
  if (!Xdo({QStringLiteral("mousemove"), N(device.x()), N(device.y())})) return false;
  if (QTest::qWaitFor([&] { return (QCursor::pos() - logical).manhattanLength() <= 2; }, 5000))
    return true;
  qWarning("pointer at %d,%d, not %d,%d", QCursor::pos().x(), QCursor::pos().y(), logical.x(),
           logical.y());
  return false;
}

// Button 1 left, 3 right: a press and a release at `logical`.
inline bool ClickAt(QPoint logical, int button = 1) {
  return MovePointer(logical) && Xdo({QStringLiteral("click"), N(button)});
}

inline bool DoubleClickAt(QPoint logical) {
  return MovePointer(logical) &&
         Xdo({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
              QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
}

inline QPoint CentreOf(const QWidget* widget) {
  return widget->mapToGlobal(widget->rect().center());
}

// Keys by X key names ("Return", "ctrl+c", "shift+F10", "Menu"), to the focused window.
inline bool PressKeys(const QStringList& keys) {
  QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")};
  arguments << keys;
  return Xdo(arguments);
}

// Gives `window` the keyboard (there is no window manager to do it) and waits for Qt to
// take it as the active window.
inline bool FocusWindow(QWidget* window) {
  window->raise();
  window->activateWindow();
  if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 5000)) {
    Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"),
         N(static_cast<int>(window->winId()))});
  }
  return QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 5000);
}

// What the X server shows in a rectangle of the logical screen, in its own pixels.
inline QImage ScreenPixels(const QRect& logical) {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen->grabWindow(0, logical.x(), logical.y(), logical.width(), logical.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

inline QRect GlobalRect(const QWidget* widget) {
  return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// The share of pixels in which two pictures of the same size differ by more than `tolerance`
// in some channel (1 when the sizes differ).
inline double DifferentPixels(const QImage& a, const QImage& b, int tolerance = 24) {
  if (a.size() != b.size() || a.isNull()) return 1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  long differing = 0;
  for (int row = 0; row < x.height(); ++row) {
    for (int column = 0; column < x.width(); ++column) {
      const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
      if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
          std::abs(qBlue(p) - qBlue(q)) > tolerance)
        ++differing;
    }
  }
  return static_cast<double>(differing) / (x.width() * x.height());
}

}  // namespace brisca::gui::testing
