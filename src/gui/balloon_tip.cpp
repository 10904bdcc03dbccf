#include "gui/balloon_tip.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <algorithm>

namespace brisca::gui {

namespace {
QPointer<BalloonTip>& Instance() {
  static QPointer<BalloonTip> tip;
  return tip;
}

// Where the tip goes: a little below and right of the pointer (so the pointer does not cover
// its text), moved back inside the screen when it would stick out.
QPoint TipPosition(const QPoint& globalPos, const QSize& size) {
  QPoint pos = globalPos + QPoint(2, 16);
  const QScreen* screen = QGuiApplication::screenAt(globalPos);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return pos;
  const QRect area = screen->geometry();
  if (pos.x() + size.width() > area.right()) pos.setX(area.right() - size.width());
  if (pos.y() + size.height() > area.bottom()) pos.setY(globalPos.y() - 4 - size.height());
  pos.setX(std::max(pos.x(), area.left()));
  pos.setY(std::max(pos.y(), area.top()));
  return pos;
}
}  // namespace

BalloonTip::BalloonTip()
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("气球提示框1"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setPalette(QToolTip::palette());
  setAutoFillBackground(true);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setMargin(4);
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { Close(); });
  // Moves of the pointer reach no widget without mouse tracking, so the pointer is watched.
  pointerWatch_.setInterval(100);
  connect(&pointerWatch_, &QTimer::timeout, this, [this] {
    if ((QCursor::pos() - pointerAtOpen_).manhattanLength() > kMoveAwayPixels) Close();
  });
}

void BalloonTip::ShowText(const QPoint& globalPos, const QString& text) {
  if (!Instance()) Instance() = new BalloonTip();
  Instance()->Open(globalPos, text);
}

void BalloonTip::HideText() {
  if (Instance()) Instance()->Close();
}

QString BalloonTip::ShownText() {
  BalloonTip* tip = Shown();
  return tip == nullptr ? QString() : tip->text();
}

BalloonTip* BalloonTip::Shown() {
  BalloonTip* tip = Instance().data();
  return tip != nullptr && tip->isVisible() ? tip : nullptr;
}

void BalloonTip::Open(const QPoint& globalPos, const QString& text) {
  setText(text);
  adjustSize();
  move(TipPosition(globalPos, size()));
  // The pointer's own place, which is not the tip's when a key showed it at a row.
  pointerAtOpen_ = QCursor::pos();
  // Watching the whole application: a key or a click anywhere ends the tip. Installed after
  // the event that showed the tip was dispatched, so that event's own release never reaches it.
  qApp->removeEventFilter(this);
  qApp->installEventFilter(this);
  show();
  raise();
  timer_.start(kShowMilliseconds);
  pointerWatch_.start();
}

void BalloonTip::Close() {
  timer_.stop();
  pointerWatch_.stop();
  qApp->removeEventFilter(this);
  hide();
}

bool BalloonTip::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      // A modifier alone is not a key meant for the tip, nor is the Menu key, whose press the
      // X server delivers after the menu request that showed the tip.
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt &&
          key != Qt::Key_Meta && key != Qt::Key_Menu) {
        Close();
      }
      break;
    }
    // Not a double click: it comes right after its own press, which may be the right click that
    // showed this tip.
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
      Close();
      break;
    default:
      break;
  }
  return QLabel::eventFilter(watched, event);
}

}  // namespace brisca::gui
