/*
 * Keeps controls at rectangles given in the tab control's own coordinates, wherever the page
 * holding them lies. PlaceOnPage records a rectangle, and PlaceAll works out every placement again
 * when the stack or a page moves or resizes, and when the widget is shown.
 */
#include "gui/tab_control.h"

#include <QEvent>
#include <QStackedWidget>

namespace brisca::gui {

TabControl::TabControl(QWidget* parent) : QTabWidget(parent) {
  // The pages live in the tab widget's stack; it moves when the tab bar is laid out.
  if (auto* stack = findChild<QStackedWidget*>()) stack->installEventFilter(this);
}

QWidget* TabControl::AddPage(const QString& caption) {
  auto* page = new QWidget(this);
  addTab(page, caption);
  page->installEventFilter(this);
  return page;
}

void TabControl::PlaceOnPage(QWidget* page, QWidget* control, const QRect& rectInTabControl) {
  // Placing a control a second time changes its recorded rectangle, so it keeps a single entry.
  for (Placement& placement : placements_) {
    if (placement.control == control) {
      placement.rect = rectInTabControl;
      PlaceAll();
      return;
    }
  }
  placements_.push_back({page, control, rectInTabControl});
  PlaceAll();
}

bool TabControl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize) PlaceAll();
  return QTabWidget::eventFilter(watched, event);
}

void TabControl::showEvent(QShowEvent* event) {
  QTabWidget::showEvent(event);
  PlaceAll();
}

void TabControl::PlaceAll() {
  for (const Placement& placement : placements_) {
    // With the page's origin at (4, 24), a rectangle at (10, 50) becomes (6, 26) on the page.
    const QPoint pageOrigin = placement.page->mapTo(this, QPoint(0, 0));
    placement.control->setGeometry(placement.rect.translated(-pageOrigin));
  }
}

}  // namespace brisca::gui
