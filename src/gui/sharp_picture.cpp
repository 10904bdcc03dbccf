/*
 * Draws a picture through a one-entry cache, asked at every paint for the ratio the widget has
 * then.
 */
#include "gui/sharp_picture.h"

#include <QPainter>

namespace brisca::gui {

const QPixmap& PictureCache::For(qreal devicePixelRatio) {
  // While the maker returns a null picture, each call tries it again.
  if (picture_.isNull() || !qFuzzyCompare(madeFor_, devicePixelRatio)) {
    picture_ = make_(devicePixelRatio);
    madeFor_ = devicePixelRatio;
  }
  return picture_;
}

SharpPicture::SharpPicture(PictureMaker make, QWidget* parent)
    : QWidget(parent), cache_(std::move(make)) {}

void SharpPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, cache_.For(devicePixelRatioF()));
}

}  // namespace brisca::gui
