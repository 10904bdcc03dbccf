/*
 * Lays out two labels by hand and keeps each section's whole text apart from its label, which
 * holds only what fits. A new text and a resize both end in ShowText, which cuts the whole text
 * afresh, so widening the bar brings back what was cut.
 */
#include "gui/status_bar.h"

namespace brisca::gui {

StatusBar::StatusBar(int firstSectionWidth, int startWidth, QWidget* parent)
    : QWidget(parent), firstSectionWidth_(firstSectionWidth), startWidth_(startWidth) {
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
  texts_.at(static_cast<size_t>(section)) = text;
  ShowText(section);
}

QString StatusBar::SectionText(int section) const {
  return texts_.at(static_cast<size_t>(section));
}

void StatusBar::ShowText(int section) {
  QLabel* label = Section(section);
  const QString& text = texts_[static_cast<size_t>(section)];
  // The indent counts twice, to leave the same gap at the right as at the left: a contents width
  // of 100 leaves 96.
  const int room = label->contentsRect().width() - 2 * label->indent();
  const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, room);
  label->setText(shown);
  label->setToolTip(shown == text ? QString() : text);
}

void StatusBar::resizeEvent(QResizeEvent*) {
  // With a first width of 300 and a start width of 500, a bar 600 wide gives section 0 300 + 100 =
  // 400. The outer min keeps section 1 from a negative width when the bar is narrower than section
  // 0.
  const int first = std::min(firstSectionWidth_ + std::max(0, width() - startWidth_), width());
  sections_[0]->setGeometry(0, 0, first, height());
  sections_[1]->setGeometry(first, 0, width() - first, height());
  for (int section = 0; section < 2; ++section) ShowText(section);
}

}  // namespace brisca::gui
