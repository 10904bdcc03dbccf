/*
 * Paints the badge and the icon, picks the fonts and gives windows their flags, size and position.
 * SetUpFixedWindow builds on SetUpWindow, which takes its icon from WindowIcon and its font from
 * UiFont. PlaceInAvailableArea moves the window but leaves resizing to the caller, through the
 * size it returns.
 */
#include "gui/ui_style.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace brisca::gui {

QFont UiFont(int pixelSize, const QString& face) {
  QFont font;
  QStringList families;
  if (!face.isEmpty()) families << face;
  families << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Noto Sans CJK SC");
  font.setFamilies(families);
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Normal);
  return font;
}

QPixmap NewBadgePixmap(qreal devicePixelRatio) {
  // Allocated in device pixels, 40 x 24 at ratio 2; once the ratio is set, painting still uses 20
  // x 12 coordinates.
  QPixmap badge(QSize(20, 12) * devicePixelRatio);
  badge.setDevicePixelRatio(devicePixelRatio);
  badge.fill(QColor(230, 0, 0));
  QPainter painter(&badge);
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(9);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, 20, 12), Qt::AlignCenter, QStringLiteral("NEW"));
  return badge;
}

namespace {
QPixmap IconPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Shapes are fractions of the side, so one drawing fits each size: the lens stroke is 1.12
  // pixels at 16 and 17.92 at 256.
  const qreal s = size;
  // A blue cloud with a white magnifier: a search over cloud drives.
  QPainterPath cloud;
  cloud.addEllipse(QRectF(0.08 * s, 0.38 * s, 0.36 * s, 0.36 * s));
  cloud.addEllipse(QRectF(0.28 * s, 0.18 * s, 0.46 * s, 0.46 * s));
  cloud.addEllipse(QRectF(0.56 * s, 0.40 * s, 0.36 * s, 0.34 * s));
  cloud.addRoundedRect(QRectF(0.16 * s, 0.52 * s, 0.70 * s, 0.24 * s), 0.1 * s, 0.1 * s);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(30, 120, 220));
  painter.drawPath(cloud.simplified());
  QPen lens(Qt::white, 0.07 * s, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(lens);
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QRectF(0.36 * s, 0.30 * s, 0.24 * s, 0.24 * s));
  // The handle starts on the ring's rim: centre (0.48, 0.42), radius 0.12, so about (0.565, 0.505)
  // at 45 degrees.
  painter.drawLine(QPointF(0.57 * s, 0.51 * s), QPointF(0.68 * s, 0.62 * s));
  return pixmap;
}
}  // namespace

QIcon WindowIcon() {
  QIcon icon;
  // Large sizes too, for scaled screens, docks and the notification area.
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(IconPixmap(size));
  return icon;
}

void SetUpWindow(QWidget* window, const QString& caption, bool resizable) {
  window->setWindowTitle(caption);
  window->setWindowIcon(WindowIcon());
  // CustomizeWindowHint drops the default title bar hints, so each wanted button has to be named.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint;
  if (resizable) flags |= Qt::WindowMaximizeButtonHint;
  // Changing the flags hides a window already on screen, so this belongs before show().
  window->setWindowFlags(flags);
  window->setFont(UiFont(12));
}

void SetUpFixedWindow(QWidget* window, const QString& caption, int clientWidth, int clientHeight) {
  SetUpWindow(window, caption, false);
  window->setFixedSize(clientWidth, clientHeight);
}

QSize PlaceInAvailableArea(QWidget* window, QSize wanted) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return wanted;
  const QRect area = screen->availableGeometry();
  // The frame the window manager adds, as far as it is known yet (nothing before the first
  // showing, and nothing at all without a window manager).
  const QSize frame = window->frameGeometry().size() - window->geometry().size();
  const QSize room = area.size() - frame;
  // Wanting 1000 x 700 in a room of 1280 x 650 gives 1000 x 650; the 1 x 1 floor covers a room of
  // zero or less.
  const QSize size = wanted.boundedTo(room).expandedTo(QSize(1, 1));
  QPoint topLeft = area.center() -
                   QPoint((size.width() + frame.width()) / 2, (size.height() + frame.height()) / 2);
  // Centring can round past the edge: in an area from 0 to 1279, a frameless window 1280 wide gets
  // 639 - 640 = -1, put back to 0.
  topLeft.setX(std::max(topLeft.x(), area.left()));
  topLeft.setY(std::max(topLeft.y(), area.top()));
  window->move(topLeft);
  return size;
}

}  // namespace brisca::gui
