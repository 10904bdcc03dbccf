#pragma once
// 选择夹1: a tab control whose page controls are placed relative to the tab control itself
// (as the layout gives them), whatever height the style gives the tab bar.
#include <QRect>
#include <QTabWidget>
#include <vector>

namespace brisca::gui {

class TabControl : public QTabWidget {
 public:
  explicit TabControl(QWidget* parent);

  // Adds a page and returns it; its controls go on it with PlaceOnPage.
  QWidget* AddPage(const QString& caption);
  // Puts `control` (a child of `page`) at `rectInTabControl`, kept there when the pages move;
  // called again for the same control, it moves the control to the new place.
  void PlaceOnPage(QWidget* page, QWidget* control, const QRect& rectInTabControl);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct Placement {
    QWidget* page;
    QWidget* control;
    QRect rect;
  };
  void PlaceAll();

  std::vector<Placement> placements_;
};

}  // namespace brisca::gui
