/*
 * Paints the two export layout previews in code and shows them as clickable buttons.
 * TemplatePicture draws the frame first, then the heading in the left column, then the preview for
 * the chosen layout on the right, so each step paints over the one before. Coordinates are logical
 * pixels on a 400 x 160 surface, and the previews depend on fixed offsets that fit together. Each
 * button holds a normal and a highlighted picture, and its paint event picks one from the enabled,
 * hover and pressed state.
 */
#include "gui/export_pictures.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

#include "gui/ui_style.h"

namespace brisca::gui {

namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// The border colour also fills the title bar of the one-file preview, so it must stay dark enough
// for the white text there.
struct Palette {
  QColor backgroundTop, backgroundBottom, border, heading, accent;
};

Palette PaletteFor(bool highlighted) {
  if (highlighted) {
    return {QColor(232, 243, 255), QColor(196, 224, 252), QColor(30, 120, 220), QColor(10, 70, 160),
            QColor(230, 90, 0)};
  }
  return {QColor(255, 255, 255), QColor(232, 232, 236), QColor(160, 160, 170), QColor(40, 40, 40),
          QColor(110, 110, 110)};
}

// The outline is inset by 1 because a pen is centred on its path: the 2-pixel highlighted border
// reaches from 0 to 2 and is not cut off at the picture's edge.
void PaintFrame(QPainter& painter, const Palette& palette, bool highlighted) {
  QLinearGradient gradient(0, 0, 0, kTemplatePictureHeight);
  gradient.setColorAt(0, palette.backgroundTop);
  gradient.setColorAt(1, palette.backgroundBottom);
  const QRectF outline(1, 1, kTemplatePictureWidth - 2, kTemplatePictureHeight - 2);
  painter.setPen(QPen(palette.border, highlighted ? 2 : 1));
  painter.setBrush(gradient);
  painter.drawRoundedRect(outline, 6, 6);
}

// The left column: which template this is and what it makes.
void PaintHeading(QPainter& painter, const Palette& palette, const QString& name,
                  const QString& summary, bool highlighted) {
  // The column ends at x = 154, which leaves 8 pixels before the previews start at 162.
  painter.setPen(palette.heading);
  painter.setFont(UiFont(22));
  painter.drawText(QRect(14, 22, 140, 34), Qt::AlignLeft | Qt::AlignVCenter, name);
  painter.setFont(UiFont(13));
  painter.drawText(QRect(14, 62, 140, 48), Qt::AlignLeft | Qt::TextWordWrap, summary);
  painter.setPen(palette.accent);
  painter.setFont(UiFont(12));
  painter.drawText(QRect(14, 122, 140, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   highlighted ? U("▶ 单击开始导出") : U("单击图片导出"));
}

// A small text editor window showing the one-file layout: title line, address line, rule.
void PaintOneFilePreview(QPainter& painter, const Palette& palette) {
  const QRect window(162, 14, 224, 132);
  painter.setPen(QPen(palette.border, 1));
  painter.setBrush(Qt::white);
  painter.drawRect(window);
  painter.setBrush(palette.border);
  painter.drawRect(QRect(window.left(), window.top(), window.width(), 16));
  painter.setPen(Qt::white);
  painter.setFont(UiFont(10));
  // Drawing at a point places the text's baseline, not its top: 14 + 12 = 26 lies inside the title
  // bar, which covers 14 to 30.
  painter.drawText(window.adjusted(6, 0, -4, 0).topLeft() + QPoint(0, 12),
                   U("导出结果共为3个！.txt"));

  painter.setFont(UiFont(10));
  const char* const titles[] = {"标题:示例资源一", "标题:示例资源二", "标题:示例资源三"};
  // Baselines again. The titles land at 44, 82 and 120, and the last rule at 120 + 18 = 138, still
  // inside the window, which ends at 146. A fourth entry would not fit.
  int y = window.top() + 30;
  for (const char* title : titles) {
    painter.setPen(QColor(20, 20, 20));
    painter.drawText(window.left() + 6, y, U(title));
    painter.setPen(QColor(0, 90, 180));
    painter.drawText(window.left() + 6, y + 12, U("地址：http://pan.baidu.com/s/1..."));
    painter.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
    painter.drawLine(window.left() + 6, y + 18, window.right() - 8, y + 18);
    y += 38;
  }
}

// A page with a folded corner: one exported file.
void PaintFileIcon(QPainter& painter, const Palette& palette, QPoint topLeft, const QString& name) {
  QPainterPath page;
  page.moveTo(topLeft);
  page.lineTo(topLeft + QPoint(38, 0));
  page.lineTo(topLeft + QPoint(50, 12));
  page.lineTo(topLeft + QPoint(50, 60));
  page.lineTo(topLeft + QPoint(0, 60));
  page.closeSubpath();
  painter.setPen(QPen(palette.border, 1));
  painter.setBrush(Qt::white);
  painter.drawPath(page);
  // The outline only cuts the corner off; these two strokes draw the folded flap.
  painter.drawLine(topLeft + QPoint(38, 0), topLeft + QPoint(38, 12));
  painter.drawLine(topLeft + QPoint(38, 12), topLeft + QPoint(50, 12));
  painter.setPen(QColor(150, 150, 150));
  for (int line = 0; line < 3; ++line) {
    const int y = topLeft.y() + 24 + line * 9;
    painter.drawLine(topLeft.x() + 8, y, topLeft.x() + 42, y);
  }
  painter.setPen(QColor(20, 20, 20));
  painter.setFont(UiFont(10));
  // The label is wider than the 50-pixel page: starting 12 to the left, its centre is at -12 + 37
  // = 25, the middle of the page.
  painter.drawText(QRect(topLeft.x() - 12, topLeft.y() + 64, 74, 14), Qt::AlignCenter, name);
}

// Three files named after their rows, and what one of them holds.
void PaintFilePerRowPreview(QPainter& painter, const Palette& palette) {
  const char* const names[] = {"示例资源一.txt", "示例资源二.txt", "示例资源三.txt"};
  int x = 176;
  for (const char* name : names) {
    PaintFileIcon(painter, palette, QPoint(x, 16), U(name));
    // The step equals the label width, so the names touch but never overlap: 164 to 238, 238 to
    // 312, 312 to 386, the last ending level with the content box below.
    x += 74;
  }
  const QRect content(162, 104, 224, 40);
  painter.setPen(QPen(palette.border, 1));
  painter.setBrush(Qt::white);
  painter.drawRect(content);
  painter.setFont(UiFont(10));
  painter.setPen(QColor(20, 20, 20));
  painter.drawText(content.adjusted(6, 4, -4, 0), Qt::AlignLeft | Qt::AlignTop,
                   U("示例资源一.txt 的内容："));
  painter.setPen(QColor(0, 90, 180));
  painter.drawText(content.adjusted(6, 20, -4, 0), Qt::AlignLeft | Qt::AlignTop,
                   U("地址：http://pan.baidu.com/s/1..."));
}

}  // namespace

QPixmap TemplatePicture(ExportTemplate which, bool highlighted, qreal devicePixelRatio) {
  // The pixmap is sized in device pixels, for example 600 x 240 at a ratio of 1.5. Setting the
  // ratio before the painter is opened lets the paint functions keep their logical coordinates.
  QPixmap picture(QSize(kTemplatePictureWidth, kTemplatePictureHeight) * devicePixelRatio);
  picture.setDevicePixelRatio(devicePixelRatio);
  // A new pixmap's contents are undefined, and the area outside the rounded corners is never
  // painted.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const Palette palette = PaletteFor(highlighted);
  PaintFrame(painter, palette, highlighted);
  if (which == ExportTemplate::OneFile) {
    PaintHeading(painter, palette, U("模版一"), U("全部结果导出到一个TXT文件"), highlighted);
    PaintOneFilePreview(painter, palette);
  } else {
    PaintHeading(painter, palette, U("模版二"), U("每条结果导出为一个TXT文件"), highlighted);
    PaintFilePerRowPreview(painter, palette);
  }
  return picture;
}

// The layout is captured by value because the pictures are drawn later, when a paint event asks
// for a ratio.
TemplatePictureButton::TemplatePictureButton(ExportTemplate which, QWidget* parent)
    : QAbstractButton(parent),
      normal_([which](qreal ratio) { return TemplatePicture(which, false, ratio); }),
      highlighted_([which](qreal ratio) { return TemplatePicture(which, true, ratio); }) {
  setCursor(Qt::PointingHandCursor);
  // Reachable by Tab, and Space presses it, so the export works without a mouse.
  setFocusPolicy(Qt::StrongFocus);
}

bool TemplatePictureButton::ShowsHighlightedPicture() const {
  // isDown() also covers a press by keyboard, with the pointer elsewhere.
  return isEnabled() && (pointedAt_ || isDown());
}

QSize TemplatePictureButton::sizeHint() const {
  return {kTemplatePictureWidth, kTemplatePictureHeight};
}

void TemplatePictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!isEnabled()) painter.setOpacity(0.45);  // greyed while an export runs
  PictureCache& picture = ShowsHighlightedPicture() ? highlighted_ : normal_;
  // The ratio is read at each paint, so the picture follows the window to a screen with another
  // scale. It is drawn unscaled from the top left corner, so a widget smaller than sizeHint()
  // would crop it.
  painter.drawPixmap(0, 0, picture.For(devicePixelRatioF()));
  if (hasFocus()) {
    painter.setOpacity(1);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // Inset by 3.5 to keep the focus ring clear of the painted border, which reaches at most 2
    // pixels in.
    painter.drawRoundedRect(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5), 4, 4);
  }
}

void TemplatePictureButton::enterEvent(QEnterEvent* event) {
  pointedAt_ = true;
  // The picture choice depends on pointedAt_, which the base class knows nothing of, so the
  // repaint is requested here.
  update();
  QAbstractButton::enterEvent(event);
}

void TemplatePictureButton::leaveEvent(QEvent* event) {
  pointedAt_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

}  // namespace brisca::gui
