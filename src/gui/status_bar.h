#pragma once
// 状态条1: a bar of two sunken sections. Section 0 has a fixed width; section 1 takes the
// rest. Drawn by hand so the sections sit exactly where the layout puts them.
#include <QLabel>
#include <QWidget>
#include <array>

namespace brisca::gui {

class StatusBar : public QWidget {
 public:
  // Section 0 is `firstSectionWidth` wide while the bar is `startWidth` wide or narrower; a wider
  // bar gives its extra width to section 0, whose texts (a search's summary, the link checks'
  // tally, the sources skipped) are the long ones, and section 1 keeps its start width.
  StatusBar(int firstSectionWidth, int startWidth, QWidget* parent);

  // A text too long for its section is shown cut with an ellipsis, and whole as its tip.
  void SetSectionText(int section, const QString& text);
  QString SectionText(int section) const;  // the whole text
  QLabel* Section(int section) const { return sections_.at(static_cast<size_t>(section)); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowText(int section);

  int firstSectionWidth_;
  int startWidth_;
  std::array<QLabel*, 2> sections_{};
  std::array<QString, 2> texts_;
};

}  // namespace brisca::gui
