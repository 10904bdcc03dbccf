#pragma once
// The export window's two picture buttons: a 400 x 160 preview of each export layout, painted
// in code, and a highlighted version shown while the pointer is over the button.
#include <QAbstractButton>
#include <QPixmap>

#include "gui/sharp_picture.h"

namespace brisca::gui {

enum class ExportTemplate { OneFile, FilePerRow };

inline constexpr int kTemplatePictureWidth = 400;
inline constexpr int kTemplatePictureHeight = 160;

// Drawn for a device pixel ratio, so the picture is sharp on a scaled screen.
QPixmap TemplatePicture(ExportTemplate which, bool highlighted, qreal devicePixelRatio = 1);

class TemplatePictureButton : public QAbstractButton {
 public:
  TemplatePictureButton(ExportTemplate which, QWidget* parent);

  // True while the highlighted picture is the one drawn (pointer over it or pressed, enabled).
  bool ShowsHighlightedPicture() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  PictureCache normal_;
  PictureCache highlighted_;
  bool pointedAt_ = false;
};

}  // namespace brisca::gui
