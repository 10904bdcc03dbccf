/*
 * Shows texts in sunken labels side by side, the first of a preferred width and the second taking
 * the rest. The labels are children of the bar, and resizeEvent places them by hand.
 */
#include "app/gui/status_bar.h"

namespace brisca::gui {

StatusBar::StatusBar(int firstSectionWidth, QWidget* parent)
    : QWidget(parent), firstSectionWidth_(firstSectionWidth) {
  for (auto& section : sections_) {
    section = new QLabel(this);
    section->setFrameShape(QFrame::Panel);
    section->setFrameShadow(QFrame::Sunken);
    section->setTextFormat(Qt::PlainText);
    section->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    section->setIndent(2);
  }
}

void StatusBar::SetSectionText(int section, const QString& text) {
  QLabel* label = Section(section);
  label->setText(text);
  // A text too long for its section is cut; the whole of it stays readable as a tip.
  label->setToolTip(label->fontMetrics().horizontalAdvance(text) > label->contentsRect().width()
                        ? text
                        : QString());
}

QString StatusBar::SectionText(int section) const {
  return Section(section)->text();
}

void StatusBar::resizeEvent(QResizeEvent*) {
  // With a first width of 200, a 300 pixel bar splits into 200 and 100; a 150 pixel one gives 150
  // and 0, never a negative width.
  const int first = std::min(firstSectionWidth_, width());
  sections_[0]->setGeometry(0, 0, first, height());
  sections_[1]->setGeometry(first, 0, width() - first, height());
}

}  // namespace brisca::gui
