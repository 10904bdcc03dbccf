#pragma once
// A picture made in code and drawn at the device pixel ratio of the screen the widget is on,
// so it stays sharp at any scale: it is made again whenever that ratio changes.
#include <QPixmap>
#include <QWidget>
#include <functional>

namespace brisca::gui {

// Makes a picture for a device pixel ratio (its size in device pixels is the logical size
// times the ratio, with the ratio set on the pixmap).
using PictureMaker = std::function<QPixmap(qreal devicePixelRatio)>;

// Holds the picture of the ratio last asked for.
class PictureCache {
 public:
  explicit PictureCache(PictureMaker make) : make_(std::move(make)) {}
  const QPixmap& For(qreal devicePixelRatio);

 private:
  PictureMaker make_;
  QPixmap picture_;
  qreal madeFor_ = 0;
};

class SharpPicture : public QWidget {
 public:
  SharpPicture(PictureMaker make, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PictureCache cache_;
};

}  // namespace brisca::gui
